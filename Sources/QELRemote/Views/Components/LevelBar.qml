import QtQuick
import QEL

// A thin bar filled from the left.
Rectangle {
    id: bar

    property real fraction: 0
    property color tint: Theme.accent

    implicitHeight: 4
    radius: 2
    color: Theme.white(0.12)

    Rectangle {
        width: bar.width * bar.fraction
        height: bar.height
        radius: bar.radius
        color: bar.tint
    }
}
