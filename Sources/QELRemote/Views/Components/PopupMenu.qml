import QtQuick
import QtQuick.Templates as T
import QEL

T.Menu {
    id: menu

    readonly property FocusReturn focusReturn: FocusReturn { target: menu }

    function widestItem(): real {
        let widest = 0
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, itemAt(i).implicitWidth)
        return widest
    }

    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 5
    margins: 6
    // The click that dismisses a menu must not reach what lies beneath it.
    modal: true
    dim: false
    focus: true
    onAboutToShow: width = Math.max(120, widestItem() + leftPadding + rightPadding)

    delegate: PopupMenuItem {}
    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        currentIndex: menu.currentIndex
        interactive: contentHeight > height
        clip: interactive
    }
    background: Plate {
        radius: 9
        color: Theme.raised
        outline: Theme.white(0.12)
    }
}
