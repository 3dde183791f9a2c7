import QtQuick
import QEL

WideButton {
    id: button

    property color tint: Theme.accent
    property color secondaryTint: Theme.blend(tint, Theme.accentDeep, 0.45)

    size: 13
    weight: Font.DemiBold
    color: "white"
    verticalPadding: 10
    radius: 10

    background: DiagonalGradient {
        from: button.tint
        to: button.secondaryTint
        radius: button.radius
        opacity: button.down ? 0.8 : 1
    }
}
