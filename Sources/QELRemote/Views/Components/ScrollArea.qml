import QtQuick
import QtQuick.Templates as T
import QEL

// Scrolls by wheel, by its bar and to wherever the keyboard focus goes, but not by dragging, which selects text.
// The owner sets contentHeight, or contentWidth with `horizontal`.
Flickable {
    id: area

    property bool horizontal: false
    readonly property real range: Math.max(0, horizontal ? contentWidth - width : contentHeight - height)
    readonly property real offset: horizontal ? contentX : contentY
    readonly property Item focusedItem: Window.activeFocusItem

    function scrollTo(wanted: real) {
        area[horizontal ? "contentX" : "contentY"] = Math.round(Math.max(0, Math.min(wanted, range)))
    }

    function reveal(item: Item) {
        const box = item.mapToItem(contentItem, -8, -8, item.width + 16, item.height + 16)
        const [start, end, room] = horizontal ? [box.left, box.right, width] : [box.top, box.bottom, height]
        if (end - start <= room)
            scrollTo(Math.min(start, Math.max(offset, end - room)))
    }

    clip: true
    interactive: false
    onRangeChanged: scrollTo(offset)
    onFocusedItemChanged: {
        for (let item = focusedItem; item; item = item.parent) {
            if (item === contentItem)
                reveal(focusedItem)
        }
    }

    MouseArea {
        parent: area
        z: -1
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            const before = area.offset
            area.scrollTo(before - (wheel.angleDelta.y || wheel.angleDelta.x) / 2)
            // At its end, the wheel is left to an area around this one.
            wheel.accepted = area.offset !== before
        }
    }

    T.ScrollBar.vertical: T.ScrollBar {
        id: bar

        visible: !area.horizontal && area.range > 0
        implicitWidth: 10
        padding: 2
        minimumSize: 0.08
        hoverEnabled: true

        contentItem: Rectangle {
            radius: 3
            color: Theme.white(bar.hovered || bar.pressed ? 0.4 : 0.2)
        }
    }
}
