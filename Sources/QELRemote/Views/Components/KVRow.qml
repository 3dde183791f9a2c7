import QtQuick
import QtQuick.Layouts
import QEL

RowLayout {
    id: row

    property string key
    property string value
    property bool mono: false
    property bool copyable: false
    signal copy

    spacing: 8

    Label {
        text: row.key
        size: 11
        color: Theme.secondary
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 8
        text: row.value
        size: row.mono ? 12 : 11.5
        weight: row.mono ? Font.Medium : Font.Normal
        mono: row.mono
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
    }
    PlainButton {
        visible: row.copyable
        symbol: "doc.on.doc"
        size: 10
        color: Theme.secondary
        help: "复制"
        onClicked: row.copy()

        Accessible.description: row.key
    }
}
