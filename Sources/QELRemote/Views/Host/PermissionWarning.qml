import QtQuick
import QtQuick.Layouts
import QEL

Rectangle {
    id: warning

    property alias symbol: label.symbol
    property alias text: label.text

    signal action

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 16
    radius: 8
    color: Theme.faded(Theme.warn, 0.08)

    RowLayout {
        id: row

        x: 8
        y: 8
        width: warning.width - 16
        spacing: 10

        IconLabel {
            id: label

            size: 10.5
            symbolSize: 11
            spacing: 6
            color: Theme.warn
            wraps: true
        }

        PlainButton {
            text: "去开启"
            size: 10
            weight: Font.DemiBold
            onClicked: warning.action()
            Accessible.description: warning.text
        }
    }
}
