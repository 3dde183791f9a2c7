import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    // Its children stand beneath the heading.
    component Section: ColumnLayout {
        property alias title: title.text
        property alias detail: detail.text

        spacing: 5

        RowLayout {
            spacing: 8

            Label {
                id: title

                size: 11
                color: Theme.secondary
            }

            Note {
                id: detail

                horizontalAlignment: Text.AlignRight
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
        }
    }

    title: "画质与性能"
    spacing: 11

    Section {
        title: "画质"
        detail: HostViewModel.qualityDetail

        SegmentedPicker {
            titles: HostViewModel.qualityTitles
            currentIndex: HostViewModel.quality
            onChosen: index => HostViewModel.quality = index
        }
    }

    Section {
        title: "帧率"
        detail: HostViewModel.fpsDetail

        SegmentedPicker {
            titles: HostViewModel.frameRates.map(String)
            currentIndex: HostViewModel.frameRates.indexOf(HostViewModel.fps)
            onChosen: index => HostViewModel.fps = HostViewModel.frameRates[index]
        }

        Note {
            visible: HostViewModel.fps >= 120
            text: "120fps 需要 120Hz 显示器与足够编码吞吐；M1 Pro 实测 1440p≈96fps、2704×1756（4.7MP）≈76fps，"
                  + "超出会按实际能力出帧。"
            size: 9
            color: Theme.faded(Theme.warn, 0.9)
        }
    }

    Section {
        title: "编码器"
        detail: "自动优先 HEVC"

        SegmentedPicker {
            titles: HostViewModel.codecTitles
            currentIndex: HostViewModel.codecPreference
            onChosen: index => HostViewModel.codecPreference = index
        }
    }

    Toggle {
        text: "转发系统声音"
        on: HostViewModel.audioEnabled
        onSwitched: on => HostViewModel.audioEnabled = on
    }

    Toggle {
        text: "同步剪贴板文字"
        on: HostViewModel.clipboardEnabled
        onSwitched: on => HostViewModel.clipboardEnabled = on
    }

    Toggle {
        text: "允许控制端发送文件（写入 Downloads，自动隔离）"
        on: HostViewModel.allowIncomingFiles
        onSwitched: on => HostViewModel.allowIncomingFiles = on
    }

    Note { text: "修改画质、帧率、编码器或声音会在连接中实时重启画面，约 1 秒恢复。" }
}
