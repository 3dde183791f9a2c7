import QtQuick
import QtQuick.Layouts
import QEL

// A symbol, or a spinner while busy, followed by a text. Either may be left out.
RowLayout {
    id: row

    property string symbol
    property string text
    property bool busy: false
    property real size: 11
    property real symbolSize: size
    property int weight: Font.Normal
    property color color: Theme.primary
    property bool wraps: false

    spacing: 5

    Spinner {
        visible: row.busy
        size: Math.round(row.symbolSize * 1.2)
        color: row.color
    }
    Icon {
        Layout.alignment: row.wraps ? Qt.AlignTop : Qt.AlignVCenter
        visible: row.symbol !== "" && !row.busy
        symbol: row.symbol
        size: row.symbolSize
        color: row.color
    }
    Label {
        Layout.fillWidth: row.wraps
        visible: row.text !== ""
        text: row.text
        size: row.size
        weight: row.weight
        color: row.color
        wrapMode: row.wraps ? Text.Wrap : Text.NoWrap
    }
}
