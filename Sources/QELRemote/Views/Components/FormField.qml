import QtQuick
import QtQuick.Layouts
import QEL

// Shows `text` and reports what the user makes of it; the owner stores that.
ColumnLayout {
    id: field

    property string label
    property string placeholder
    property string text
    property bool secure: false
    property string trailingButtonTitle
    signal edited(string text)
    signal submitted
    signal trailingAction

    function takeFocus() {
        entry.forceActiveFocus()
    }

    spacing: 5

    Label {
        text: field.label
        size: 10.5
        weight: Font.Medium
        color: Theme.secondary

        Accessible.ignored: true
    }
    TextEntry {
        id: entry

        Layout.fillWidth: true
        rightPadding: field.trailingButtonTitle ? 52 : 10
        text: field.text
        placeholderText: field.placeholder
        echoMode: field.secure ? TextInput.Password : TextInput.Normal
        onTextEdited: field.edited(text)
        onAccepted: field.submitted()

        Accessible.name: field.label

        PlainButton {
            anchors.right: parent.right
            height: parent.height
            horizontalPadding: 10
            visible: field.trailingButtonTitle !== ""
            text: field.trailingButtonTitle
            size: 10
            weight: Font.DemiBold
            onClicked: field.trailingAction()

            Accessible.name: "粘贴连接信息"
            Accessible.description: "从剪贴板填入地址、端口和连接码"
        }
    }
}
