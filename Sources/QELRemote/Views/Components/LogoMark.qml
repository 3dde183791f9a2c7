import QtQuick
import QEL

DiagonalGradient {
    id: logo

    property real size: 30

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.3
    from: Theme.accent
    to: Theme.accentDeep

    Icon {
        anchors.centerIn: parent
        symbol: "rectangle.inset.filled.and.person.filled"
        size: logo.size * 0.46
        color: "white"
    }
}
