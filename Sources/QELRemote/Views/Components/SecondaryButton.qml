import QtQuick
import QEL

WideButton {
    id: button

    size: 12
    weight: Font.Medium
    color: Theme.white(0.9)
    verticalPadding: 8
    radius: 9

    background: Plate {
        radius: button.radius
        color: Theme.white(button.down ? 0.13 : 0.07)
    }
}
