import QtQuick
import QEL

// Slides in when `text` is set and out when it becomes empty. It takes no clicks.
Plate {
    id: toast

    property string text
    readonly property real maximumWidth: 560

    implicitWidth: label.width + 28
    implicitHeight: label.height + 16
    radius: Math.min(height / 2, 18)
    color: Theme.black(0.65)
    outline: Theme.white(0.1)
    opacity: text === "" ? 0 : 1
    visible: opacity > 0
    transform: Translate { y: Math.round(14 * (1 - toast.opacity)) }

    Behavior on opacity {
        NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
    }
    Label {
        id: label

        anchors.centerIn: parent
        width: Math.min(Math.ceil(implicitWidth), toast.maximumWidth - 28)
        size: 11.5
        weight: Font.Medium
        wrapMode: Text.Wrap

        // The last words stay while the capsule fades.
        Binding on text {
            when: toast.text !== ""
            value: toast.text
            restoreMode: Binding.RestoreNone
        }
    }
}
