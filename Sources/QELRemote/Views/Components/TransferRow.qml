import QtQuick
import QtQuick.Layouts
import QEL

// As the delegate of a transfer list it takes its values from the roles of the same names.
ColumnLayout {
    id: row

    required property string fileName
    required property real fraction
    required property int percent
    required property bool receiving
    required property bool finished
    required property bool failed
    readonly property color tint: receiving ? Theme.good : Theme.accent
    signal cancel

    spacing: 4

    RowLayout {
        spacing: 6

        Icon {
            symbol: row.receiving ? "arrow.down.circle.fill" : "arrow.up.circle.fill"
            size: 11
            color: row.failed ? Theme.faded(Theme.red, 0.8) : row.tint
        }
        Label {
            Layout.fillWidth: true
            Layout.rightMargin: 4
            text: row.fileName
            size: 11
            weight: Font.Medium
            elide: Text.ElideMiddle
        }
        Label {
            text: row.failed ? "失败" : row.finished ? "完成" : row.percent + "%"
            size: 10
            color: row.failed ? Theme.faded(Theme.red, 0.9) : row.finished ? Theme.good : Theme.secondary
        }
        PlainButton {
            visible: !row.failed && !row.finished
            symbol: "xmark.circle.fill"
            size: 10
            color: Theme.secondary
            help: "取消传输"
            onClicked: row.cancel()

            Accessible.description: row.fileName
        }
    }
    LevelBar {
        Layout.fillWidth: true
        fraction: row.failed ? 1 : row.fraction
        tint: row.failed ? Theme.faded(Theme.red, 0.7) : row.tint
    }
}
