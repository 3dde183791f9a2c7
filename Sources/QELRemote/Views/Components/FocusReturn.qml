import QtQuick

// Gives the keyboard back to whatever had it before the popup that is its target, which Qt leaves undone.
Connections {
    property Item previous

    function onAboutToShow() {
        previous = target.parent.Window.activeFocusItem
    }

    function onClosed() {
        const window = target.parent?.Window
        // What the user chose may have put the focus somewhere on purpose.
        if (previous && window?.activeFocusItem === window?.contentItem)
            previous.forceActiveFocus(Qt.PopupFocusReason)
    }
}
