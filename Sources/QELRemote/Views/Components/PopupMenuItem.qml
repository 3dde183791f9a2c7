import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QEL

T.MenuItem {
    id: item

    property string symbol
    property string shortcutText
    property bool destructive: false

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 26
    horizontalPadding: 9
    hoverEnabled: true

    contentItem: RowLayout {
        spacing: 8
        opacity: item.enabled ? 1 : 0.4

        Label {
            Layout.fillWidth: true
            text: item.text
            size: 12
            color: item.destructive && !item.highlighted ? Theme.red : "white"
        }
        Label {
            Layout.leftMargin: 16
            visible: text !== ""
            text: item.shortcutText
            size: 11
            color: item.highlighted ? "white" : Theme.secondary
        }
        Icon {
            visible: symbol !== ""
            symbol: item.symbol
            size: 11
        }
    }
    background: Rectangle {
        visible: item.highlighted
        radius: 5
        color: item.destructive ? Theme.red : Theme.accent
    }
}
