import QtQuick
import QtQuick.Layouts
import QEL

// Shows `on` and reports the wish for the opposite, so a refused change leaves it where it was.
ButtonBase {
    id: toggle

    property bool on: false
    property real size: 11.5
    property color color: Theme.primary
    signal switched(bool on)

    Layout.fillWidth: true
    onClicked: switched(!on)

    Accessible.role: Accessible.CheckBox
    Accessible.checked: on
    Accessible.onToggleAction: clicked()

    contentItem: RowLayout {
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: toggle.text
            size: toggle.size
            color: toggle.color
            wrapMode: Text.Wrap
        }
        Rectangle {
            id: track

            property real position: toggle.on ? 1 : 0

            implicitWidth: 28
            implicitHeight: 16
            radius: 8
            color: Qt.tint(Theme.white(0.16), Theme.faded(Theme.accent, position))

            Behavior on position {
                NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
            }
            Rectangle {
                x: 2 + 12 * track.position
                y: 2
                width: 12
                height: 12
                radius: 6
            }
        }
    }
}
