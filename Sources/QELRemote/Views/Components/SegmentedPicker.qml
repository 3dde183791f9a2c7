import QtQuick
import QtQuick.Layouts
import QEL

// Shows `currentIndex` and reports clicks; the owner changes it.
Plate {
    id: picker

    property var titles: []
    property int currentIndex: -1
    signal chosen(int index)

    Layout.fillWidth: true
    implicitHeight: 24
    radius: 7
    color: Theme.white(0.05)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 0

        Repeater {
            model: picker.titles

            WideButton {
                id: segment

                required property int index
                required property string modelData
                readonly property bool selected: index === picker.currentIndex

                Layout.fillHeight: true
                text: modelData
                size: 11.5
                color: selected ? "white" : Theme.white(0.7)
                radius: 5
                onClicked: picker.chosen(index)

                Accessible.role: Accessible.RadioButton
                Accessible.checked: selected

                background: Rectangle {
                    radius: segment.radius
                    color: Theme.white(segment.selected ? 0.2 : segment.hovered ? 0.05 : 0)
                }
            }
        }
    }
}
