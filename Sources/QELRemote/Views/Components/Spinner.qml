import QtQuick
import QEL

Item {
    id: spinner

    property real size: 14
    property color color: Theme.primary
    readonly property int spokes: 8
    property int brightest: 0

    implicitWidth: size
    implicitHeight: size

    Repeater {
        model: spinner.spokes

        Item {
            required property int index

            anchors.fill: parent
            rotation: index * 360 / spinner.spokes
            opacity: 1 - 0.8 * ((spinner.brightest - index + spinner.spokes) % spinner.spokes) / spinner.spokes

            Rectangle {
                x: (spinner.size - width) / 2
                width: spinner.size / 8
                height: spinner.size * 0.32
                radius: width / 2
                color: spinner.color
                antialiasing: true
            }
        }
    }
    // Stepped by a timer: an animation would repaint the window sixty times a second.
    Timer {
        interval: 100
        repeat: true
        running: spinner.visible
        onTriggered: spinner.brightest = (spinner.brightest + 1) % spinner.spokes
    }
}
