import QtQuick
import QEL

ButtonBase {
    id: button

    property string symbol
    property bool active: false
    property color tint: "white"

    implicitWidth: 30
    implicitHeight: 30
    radius: 15

    contentItem: Icon {
        symbol: button.symbol
        size: 12.5
        color: button.active ? Theme.black(0.85) : Theme.faded(button.tint, 0.9)
    }
    background: Rectangle {
        radius: button.radius
        color: button.active ? Theme.accent : Theme.white(button.hovered ? 0.18 : 0.1)
        opacity: button.down ? 0.7 : 1
    }
}
