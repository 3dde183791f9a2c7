import QtQuick
import QtQuick.Layouts
import QEL

StageCard {
    id: panel

    readonly property var stats: ClientViewModel.stats

    component Note: Label {
        visible: text !== ""
        size: 9.5
        color: Theme.secondary
    }

    width: 268
    height: column.height + 24

    ColumnLayout {
        id: column

        x: 12
        y: 12
        width: panel.width - 24
        spacing: 8

        RowLayout {
            Note {
                Layout.fillWidth: true
                text: "实时性能"
                weight: Font.DemiBold
                font.letterSpacing: 0.8
            }
            Note {
                text: ClientViewModel.relativeMouse ? "相对鼠标" : "绝对鼠标"
                size: 9
            }
        }
        Row {
            spacing: 16

            StatCell { label: "FPS"; value: panel.stats.fps; tint: panel.stats.isSmooth ? Theme.good : Theme.warn }
            StatCell { label: "Mbps"; value: panel.stats.mbps }
            StatCell { label: "延迟 ms"; value: panel.stats.delay; tint: panel.stats.isLagging ? Theme.warn : "white" }
        }
        Row {
            spacing: 10

            Note { text: panel.stats.size }
            Note { text: panel.stats.codec }
            Note { text: panel.stats.dropped; color: Theme.warn }
        }
    }
}
