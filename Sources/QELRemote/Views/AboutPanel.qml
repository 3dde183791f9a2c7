import QtQuick
import QtQuick.Layouts
import QEL

Sheet {
    id: panel

    width: 240

    contentItem: ColumnLayout {
        spacing: 10

        LogoMark {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            size: 64
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "QEL 远程"
            size: 16
            weight: Font.Bold
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            text: "版本 " + Qt.application.version
            size: 11
            color: Theme.secondary
        }

        SecondaryButton {
            text: "好"
            onClicked: panel.close()
        }
    }
}
