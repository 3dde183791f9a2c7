import QtQuick
import QEL

DropArea {
    id: pane

    onEntered: drag => drag.accepted = drag.hasUrls
    onDropped: drop => {
        if (HostViewModel.isConnected && drop.hasUrls) {
            HostViewModel.sendFiles(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }
    Component.onCompleted: HostViewModel.refreshPermissions()

    // Each column scrolls by itself, with its bar in the gap on its right.
    ScrollArea {
        id: leftArea

        width: 18 + 356 + 13
        height: pane.height
        contentHeight: left.height + 36

        Column {
            id: left

            x: 18
            y: 18
            width: 356
            spacing: 16

            StatusCard { width: left.width }
            ConnectionCard { width: left.width }
            UnattendedCard { width: left.width }

            TransfersCard {
                id: transfers

                width: left.width
                visible: HostViewModel.transfers.count > 0
            }
        }

        // The transfers are the last card, and would often run their course out of sight.
        onRangeChanged: if (transfers.visible) scrollTo(range)
    }

    ScrollArea {
        id: rightArea

        anchors.fill: parent
        anchors.leftMargin: leftArea.width
        contentHeight: right.height + 36

        Column {
            id: right

            x: 3
            y: 18
            width: rightArea.width - x - 18
            spacing: 16

            Row {
                spacing: 16

                SettingsCard {
                    id: settings

                    width: Math.round((right.width - 16) * 0.54)
                }

                PermissionsCard { width: right.width - 16 - settings.width }
            }

            DisplaysCard { width: right.width }

            LogCard {
                width: right.width
                offeredHeight: rightArea.height - 36 - y
            }
        }
    }
}
