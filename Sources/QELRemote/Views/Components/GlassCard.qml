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
    implicitHeight: column.implicitHeight + 30
    radius: 14
    color: Theme.card

    ColumnLayout {
        id: column

        x: 15
        y: 15
        width: card.width - 30
        height: card.height - 30
        spacing: 12

        Label {
            visible: card.title !== ""
            text: card.title
            size: 10.5
            weight: Font.DemiBold
            color: Theme.secondary
            font.letterSpacing: 1.1
            font.capitalization: Font.AllUppercase
        }
        ColumnLayout {
            id: content
            Layout.alignment: Qt.AlignTop
            Layout.fillHeight: true
        }
    }
}
