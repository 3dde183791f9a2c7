import QtQuick
import QEL

// Only its symbol and text are drawn.
ButtonBase {
    id: button

    property string symbol
    property real size: 11
    property int weight: Font.Medium
    property color color: Theme.accent

    // Such a small label is hard to hit, so the button reaches a little beyond it.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return point.x >= -4 && point.y >= -4 && point.x < button.width + 4 && point.y < button.height + 4
        }
    }

    contentItem: IconLabel {
        symbol: button.symbol
        text: button.text
        size: button.size
        weight: button.weight
        color: button.hovered ? Qt.tint(button.color, Theme.white(0.25)) : button.color
        opacity: button.down || !button.enabled ? 0.55 : 1
    }
}
