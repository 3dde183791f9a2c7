import QtQuick
import QEL

// Shows `mode` and reports clicks; the owner changes it.
Rectangle {
    id: control

    property int mode: 0
    signal chosen(int mode)

    component Segment: ButtonBase {
        id: segment

        required property int tag
        required property string symbol
        readonly property bool selected: control.mode === tag
        property real highlight: selected ? 1 : 0

        horizontalPadding: 14
        verticalPadding: 6
        radius: height / 2
        onClicked: control.chosen(tag)

        Accessible.role: Accessible.RadioButton
        Accessible.checked: selected

        Behavior on highlight {
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
        contentItem: IconLabel {
            symbol: segment.symbol
            text: segment.text
            size: 12
            symbolSize: 11
            weight: Font.Medium
            spacing: 6
            color: Qt.tint(Theme.secondary, Theme.white(segment.highlight))
        }
        background: Rectangle {
            radius: segment.radius
            color: Theme.white(0.12 * segment.highlight)
        }
    }

    implicitWidth: segments.width
    implicitHeight: segments.height
    radius: height / 2
    color: Theme.white(0.06)

    Row {
        id: segments
        spacing: 3
        padding: 3

        Segment { tag: 0; text: "作为主机"; symbol: "rectangle.on.rectangle" }
        Segment { tag: 1; text: "控制远程"; symbol: "display" }
    }
}
