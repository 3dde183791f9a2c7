import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    id: card

    readonly property bool running: HostViewModel.isRunning
    readonly property bool connected: HostViewModel.isConnected

    spacing: 12

    RowLayout {
        spacing: 8

        Rectangle {
            id: dot

            implicitWidth: 9
            implicitHeight: 9
            radius: 4.5
            color: HostViewModel.statusColor

            // The glow, as faint rings: the software renderer can't blur.
            Repeater {
                model: 6

                Rectangle {
                    required property int index

                    z: -1
                    anchors.fill: dot
                    anchors.margins: -1 - index
                    radius: width / 2
                    color: dot.color
                    opacity: 0.07 - 0.009 * index
                }
            }
        }

        Label {
            Layout.fillWidth: true
            text: HostViewModel.statusTitle
            size: 16
            weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Icon {
            visible: card.connected
            symbol: "wave.3.right.circle.fill"
            color: Theme.good
        }
    }

    Note {
        text: HostViewModel.statusSubtitle
        size: 11.5
    }

    PermissionWarning {
        visible: card.running && !HostViewModel.hasAXPermission
        symbol: "hand.raised.fill"
        text: "辅助功能未授权：控制端只能观看，无法操作"
        onAction: HostViewModel.openAccessibilitySettings()
    }

    PermissionWarning {
        visible: card.running && !HostViewModel.hasScreenPermission
        symbol: "rectangle.badge.xmark"
        text: "屏幕录制未授权：控制端看不到画面"
        onAction: HostViewModel.openScreenRecordingSettings()
    }

    Row {
        Layout.topMargin: 2
        visible: card.connected
        spacing: 18

        StatCell { value: HostViewModel.stats.fps; label: "采集 FPS"; tint: Theme.good }
        StatCell { value: HostViewModel.stats.mbps; label: "Mbps" }
        StatCell { value: HostViewModel.stats.resolution; label: HostViewModel.stats.codec }
    }

    PrimaryButton {
        Layout.topMargin: 2
        symbol: card.running ? "stop.fill" : "play.fill"
        text: card.running ? "停止主机" : "启动主机"
        tint: card.running ? Qt.rgba(0.78, 0.25, 0.28, 1) : Theme.accent
        onClicked: HostViewModel.toggle()

        Binding on secondaryTint {
            when: card.running
            value: Qt.rgba(0.52, 0.13, 0.18, 1)
        }
    }

    RowLayout {
        visible: card.connected
        spacing: 8

        SecondaryButton {
            symbol: "paperplane.fill"
            text: "发送文件"
            onClicked: HostViewModel.pickFiles("发送文件到控制端")
        }

        SecondaryButton {
            symbol: "person.fill.xmark"
            text: "断开控制端"
            onClicked: HostViewModel.disconnectClient()
        }
    }
}
