import QtQuick
import QtQuick.Layouts
import QEL

ButtonBase {
    id: row

    // One of HostViewModel.displays.
    required property var modelData
    readonly property bool shared: HostViewModel.isConnected && HostViewModel.stats.displayName === text

    Layout.fillWidth: true
    text: modelData.name
    help: HostViewModel.isConnected ? "点击切换到这块屏幕" : "连接后可点击切换"
    // Not disabled, which would take the hover help with it.
    focusPolicy: HostViewModel.isConnected ? Qt.TabFocus : Qt.NoFocus
    opacity: !HostViewModel.isConnected ? 0.6 : down ? 0.7 : 1
    onClicked: HostViewModel.selectDisplay(modelData.id)
    Accessible.description: help

    contentItem: RowLayout {
        spacing: 9

        Icon {
            Layout.preferredWidth: 18
            symbol: row.modelData.isMain ? "display" : "display.2"
            color: Theme.white(0.65)
        }

        ColumnLayout {
            spacing: 1

            Label {
                Layout.fillWidth: true
                text: row.text
                size: 11.5
                weight: Font.Medium
                elide: Text.ElideRight
            }

            Note { text: row.modelData.detail }
        }

        Badge {
            visible: row.shared
            text: "正在共享"
            color: Theme.good
        }

        Badge {
            visible: row.modelData.isMain && !row.shared
            text: "主屏"
            weight: Font.Medium
            color: Theme.secondary
            fill: Theme.white(0.07)
        }
    }
}
