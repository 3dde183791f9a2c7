import QtQuick
import QEL

Column {
    id: cell

    property string value
    property string label
    property color tint: "white"

    spacing: 2

    Label {
        text: cell.value
        size: 17
        weight: Font.DemiBold
        color: cell.tint
    }
    Label {
        text: cell.label
        size: 9.5
        color: Theme.secondary
    }
}
