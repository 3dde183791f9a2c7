import QtQuick
import QEL

Rectangle {
    id: badge

    property alias title: label.text
    property alias dot: circle.color

    implicitWidth: Math.ceil(label.implicitWidth) + 32
    implicitHeight: label.implicitHeight + 10
    radius: height / 2
    color: Theme.white(0.05)

    Rectangle {
        id: circle

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        radius: 3
    }

    Label {
        id: label

        x: 22
        y: 5
        width: badge.width - 32
        size: 10.5
        weight: Font.Medium
        color: Theme.white(0.72)
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
