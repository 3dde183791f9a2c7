import QtQuick
import QEL

// Drawn around its parent, whose corners have the given radius.
Rectangle {
    property real cornerRadius: 4

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.color: Theme.faded(Theme.accent, 0.7)
    border.width: 2
}
