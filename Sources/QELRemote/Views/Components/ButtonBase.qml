import QtQuick
import QtQuick.Templates as T
import QEL

// What all buttons share: sizing to the content, hover help, the keyboard and a focus ring. It draws nothing else.
T.Button {
    id: button

    property string help
    property real radius: 4
    // From the mouse's arrival until it leaves or clicks.
    property bool offersHelp: false

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    // A click leaves the keyboard where it is, which on the stage means with the remote machine.
    focusPolicy: Qt.TabFocus
    onHoveredChanged: offersHelp = hovered
    onDownChanged: offersHelp = false
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Accessible.name: text || help

    FocusRing {
        visible: button.visualFocus
        cornerRadius: button.radius
    }
    Loader {
        anchors.fill: parent
        active: button.help !== "" && button.offersHelp
        sourceComponent: Item {
            HoverHelp {
                text: button.help
                Component.onCompleted: visible = true
            }
        }
    }
}
