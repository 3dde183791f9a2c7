import QtQuick
import QEL

// A rounded fill with a hairline inside its edge; a capsule unless given a radius.
Rectangle {
    id: plate

    property color outline: Theme.stroke

    radius: height / 2

    // A rectangle's own border replaces the fill beneath it, where a translucent one must lie on top.
    Rectangle {
        anchors.fill: parent
        radius: plate.radius
        color: "transparent"
        border.color: plate.outline
    }
}
