import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    title: "文件传输"
    spacing: 10

    Repeater {
        model: HostViewModel.transfers

        TransferRow {
            required property var transferID

            onCancel: HostViewModel.cancelTransfer(transferID)
        }
    }

    PlainButton {
        text: "打开接收文件夹"
        size: 10.5
        onClicked: HostViewModel.openReceiveFolder()
    }
}
