import QtQuick
import QtQuick.Layouts
import QEL

// A question with two answers. Children stand between the message and the buttons.
Sheet {
    id: alert

    property string title
    property string message
    property string confirmText
    property bool destructive: false
    default property alias accessory: accessory.data
    signal confirmed

    function confirm() {
        close()
        confirmed()
    }

    width: 300

    contentItem: ColumnLayout {
        spacing: 12

        Accessible.role: Accessible.Dialog
        Accessible.name: alert.title

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: alert.title
            size: 14
            weight: Font.DemiBold
        }
        Label {
            Layout.fillWidth: true
            text: alert.message
            size: 11
            color: Theme.white(0.7)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            id: accessory
            visible: children.length > 0
        }
        RowLayout {
            Layout.topMargin: 2
            spacing: 8

            SecondaryButton {
                text: "取消"
                onClicked: alert.close()
            }
            PrimaryButton {
                text: alert.confirmText
                size: 12
                verticalPadding: 8
                radius: 9
                tint: alert.destructive ? Qt.darker(Theme.red, 1.2) : Theme.accent
                secondaryTint: tint
                onClicked: alert.confirm()
            }
        }
    }
}
