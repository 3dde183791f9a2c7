import QtQuick
import QtQuick.Templates as T
import QEL

// A panel that hangs from its parent and takes all input until it is dismissed.
T.Popup {
    id: popover

    readonly property FocusReturn focusReturn: FocusReturn { target: popover }

    x: Math.round((parent.width - width) / 2)
    y: parent.height + 10
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 14
    margins: 8
    modal: true
    dim: false
    focus: true

    background: Plate {
        radius: 12
        color: Theme.raised
        outline: Theme.white(0.12)
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
}
