import QtQuick
import QtQuick.Layouts
import QEL

RowLayout {
    id: row

    property string title
    property string subtitle
    property bool granted: false
    signal action

    spacing: 10

    Icon {
        symbol: row.granted ? "checkmark.shield.fill" : "exclamationmark.shield.fill"
        size: 15
        color: row.granted ? Theme.good : Theme.warn
    }
    ColumnLayout {
        spacing: 2

        Label {
            text: row.title
            size: 12
            weight: Font.Medium
        }
        Label {
            Layout.fillWidth: true
            text: row.subtitle
            size: 10
            color: Theme.secondary
            elide: Text.ElideRight
        }
    }
    Label {
        visible: row.granted
        text: "已授权"
        size: 10
        weight: Font.Medium
        color: Theme.good
    }
    PlainButton {
        visible: !row.granted
        text: "去授权"
        weight: Font.DemiBold
        onClicked: row.action()

        Accessible.description: row.title
    }
}
