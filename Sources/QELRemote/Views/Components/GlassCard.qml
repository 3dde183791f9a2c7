import QtQuick
import QtQuick.Layouts
import QEL

// Its children are laid out in a column.
Plate {
    id: card

    property string title
    property alias spacing: content.spacing
    default property alias content: content.data

    Layout.fillWidth: true
    implicitHeight: content.y + content.implicitHeight + 15
    radius: 14
    color: Theme.card

    Label {
        id: heading

        x: 15
        y: 15
        visible: card.title !== ""
        text: card.title
        size: 10.5
        weight: Font.DemiBold
        color: Theme.secondary
        font.letterSpacing: 1.1
        font.capitalization: Font.AllUppercase
    }

    // Not inside another layout: nested ones can miss the new height of a text that wraps.
    ColumnLayout {
        id: content

        x: 15
        y: card.title === "" ? 15 : heading.y + heading.height + 12
        width: card.width - 30
    }
}
