import QtQuick
import QtQuick.Templates as T
import QEL

// A panel in the middle of the dimmed window. Escape closes it; a click beside it does not.
Popover {
    anchors.centerIn: T.Overlay.overlay
    padding: 18
    dim: true
    closePolicy: T.Popup.CloseOnEscape

    T.Overlay.modal: Rectangle {
        color: Theme.black(0.5)
    }
}
