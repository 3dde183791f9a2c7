import QtQuick
import QtQuick.Layouts
import QEL

Rectangle {
    id: header

    property int mode: 0

    signal modeChosen(int mode)

    implicitHeight: modeSwitch.height + 25
    color: Theme.faded(Theme.background, 0.6)

    DragHandler {
        target: null
        onActiveChanged: if (active) header.Window.window.startSystemMove()
    }

    RowLayout {
        x: 18
        anchors.verticalCenter: modeSwitch.verticalCenter
        spacing: 12

        LogoMark { size: 30 }

        ColumnLayout {
            spacing: 1

            Label {
                text: "QEL 远程"
                size: 16
                weight: Font.Bold
            }

            Label {
                text: "高清 · 高帧率 · 局域网直连"
                size: 9.5
                color: Theme.secondary
            }
        }
    }

    // In the window's middle, so that it stays under the pointer when the badge changes its width.
    ModeSwitch {
        id: modeSwitch

        x: Math.round((parent.width - width) / 2)
        y: 12
        mode: header.mode
        onChosen: mode => header.modeChosen(mode)
    }

    StatusBadge {
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: modeSwitch.verticalCenter
        width: Math.min(implicitWidth, modeSwitch.x - 30)
        title: header.mode === 0 ? HostViewModel.statusTitle : ClientViewModel.statusTitle
        dot: header.mode === 0 ? HostViewModel.statusColor
                               : ClientViewModel.isConnected ? Theme.good : Theme.secondary
    }

    Divider {
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
