import QtQuick
import QtQuick.Layouts
import QEL

// A button as wide as its layout allows, with a centred label. It has no background of its own.
ButtonBase {
    id: button

    property alias symbol: label.symbol
    property alias symbolSize: label.symbolSize
    property alias busy: label.busy
    property alias size: label.size
    property alias weight: label.weight
    property alias color: label.color

    Layout.fillWidth: true
    // Equal, so that buttons side by side share their row evenly.
    Layout.preferredWidth: 1
    spacing: 6

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: Math.round(label.size * 1.25)

        IconLabel {
            id: label
            anchors.centerIn: parent
            text: button.text
            symbolSize: 10
            spacing: button.spacing
        }
    }
}
