import QtQuick
import QEL

// A short text on a capsule.
Label {
    id: badge

    property color fill: Theme.faded(color, 0.12)

    size: 9
    weight: Font.DemiBold
    leftPadding: 7
    rightPadding: leftPadding
    topPadding: 0
    bottomPadding: 1

    Rectangle {
        z: -1
        anchors.fill: parent
        radius: height / 2
        color: badge.fill
    }
}
