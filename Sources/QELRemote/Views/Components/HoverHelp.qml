import QtQuick
import QtQuick.Templates as T
import QEL

// Appears beneath its parent a moment after being made visible.
T.ToolTip {
    id: help

    x: Math.round((parent.width - width) / 2)
    y: parent.height + 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    horizontalPadding: 8
    verticalPadding: 5
    margins: 6
    delay: 600
    closePolicy: T.Popup.NoAutoClose

    contentItem: Label {
        text: help.text
        size: 11
    }
    background: Plate {
        radius: 6
        color: Theme.raised
    }
}
