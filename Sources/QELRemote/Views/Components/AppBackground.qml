import QtQuick
import QEL

Rectangle {
    color: Theme.background
    clip: true

    CornerGlow {
        width: 620
        height: width
        color: Theme.faded(Theme.accent, 0.1)
    }
    CornerGlow {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 520
        height: width
        rotation: 180
        color: Theme.faded(Theme.accentDeep, 0.08)
    }
}
