import QtQuick
import QEL

// The backdrop of whatever floats over the picture. Clicks on it are not for the remote machine.
Plate {
    color: Theme.black(0.5)
    outline: Theme.white(0.06)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        onWheel: wheel => wheel.accepted = true
    }
}
