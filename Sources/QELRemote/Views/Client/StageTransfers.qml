import QtQuick
import QtQuick.Layouts
import QEL

StageCard {
    id: panel

    property real maximumHeight

    visible: ClientViewModel.transfers.count > 0
    width: 250
    height: Math.min(column.height + 22, maximumHeight)

    ScrollArea {
        anchors.fill: parent
        contentHeight: column.height + 22

        ColumnLayout {
            id: column

            x: 11
            y: 11
            width: panel.width - 22
            spacing: 9

            Repeater {
                model: ClientViewModel.transfers

                TransferRow {
                    required property var transferID
                    onCancel: ClientViewModel.cancelTransfer(transferID)
                }
            }
            PlainButton {
                text: "打开接收文件夹"
                size: 10
                onClicked: ClientViewModel.openReceiveFolder()
            }
        }
    }
}
