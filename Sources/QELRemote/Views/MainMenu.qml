import QtQuick
import QtQuick.Templates as T
import QEL

T.MenuBar {
    id: bar

    required property Window window
    readonly property Item focusedItem: Window.activeFocusItem
    // What had the keyboard before the menus took it. It is what they edit, and it gets the keyboard back.
    property Item interrupted
    readonly property Item editor: interrupted instanceof TextInput || interrupted instanceof TextEdit ? interrupted : null
    readonly property bool editable: editor !== null && editor.visible && !editor.readOnly
    // While a menu is open, and until the press that dismisses it has been delivered.
    property bool tracking: false

    signal aboutRequested

    // The shortcut also works while the bar is hidden.
    component Command: PopupMenuItem {
        id: command

        Shortcut {
            sequence: command.shortcutText.replace("Super", "Meta")
            // What is left of the stage's Ctrl+Super+Q once Super is let go must not quit.
            autoRepeat: false
            onActivated: command.triggered()
        }
    }

    component Separator: T.MenuSeparator {
        implicitHeight: 9
        horizontalPadding: 9
        verticalPadding: 4
        contentItem: Divider {}
    }

    component Submenu: PopupMenu {
        // A modal one would keep the mouse from the bar as well.
        modal: false
        onOpened: bar.tracking = true
        // Later, because moving along the bar closes one menu before it opens the next.
        onClosed: Qt.callLater(bar.resume)
    }

    function isOpen(): bool {
        return Array.from(menus).some(menu => menu.visible)
    }

    function resume() {
        tracking = isOpen()
        if ((activeFocus || focusedItem === window.contentItem) && !tracking)
            interrupted?.forceActiveFocus()
    }

    function toggle(state: int) {
        WindowStates.toggle(window, state)
    }

    implicitHeight: 26
    leftPadding: 9
    topPadding: 4
    onFocusedItemChanged: {
        if (focusedItem?.parent && !activeFocus && !isOpen())
            interrupted = focusedItem
    }

    contentItem: Row {
        Repeater { model: bar.contentModel }
    }

    background: Rectangle { color: Theme.faded(Theme.background, 0.6) }

    delegate: T.MenuBarItem {
        id: item

        implicitWidth: Math.ceil(implicitContentWidth) + leftPadding + rightPadding
        implicitHeight: 22
        horizontalPadding: 9
        hoverEnabled: true

        contentItem: Label {
            text: item.text
            size: 11.5
            color: Theme.white(0.72)
        }

        background: Rectangle {
            visible: item.hovered || item.visualFocus || item.menu.visible
            radius: 5
            color: Theme.white(0.1)
        }
    }

    Submenu {
        title: "QEL 远程"

        Command { text: "关于 QEL 远程"; onTriggered: bar.aboutRequested() }
        Separator {}
        Command { text: "隐藏 QEL 远程"; shortcutText: "Ctrl+H"; onTriggered: bar.window.hide() }
        Command { text: "隐藏其他"; shortcutText: "Ctrl+Alt+H"; onTriggered: bar.window.hideOthersRequested() }
        Separator {}
        Command { text: "退出 QEL 远程"; shortcutText: "Ctrl+Q"; onTriggered: Qt.exit(0) }
    }

    Submenu {
        title: "文件"

        Command { text: "关闭窗口"; shortcutText: "Ctrl+W"; onTriggered: bar.window.hide() }
        Separator {}
        // Two shortcuts with the same keys would cancel each other.
        PopupMenuItem { text: "退出 QEL 远程"; shortcutText: "Ctrl+Q"; onTriggered: Qt.exit(0) }
    }

    // Text fields handle these keys themselves.
    Submenu {
        title: "编辑"

        PopupMenuItem {
            text: "撤销"
            shortcutText: "Ctrl+Z"
            enabled: bar.editable && bar.editor.canUndo
            onTriggered: bar.editor.undo()
        }

        PopupMenuItem {
            text: "重做"
            shortcutText: "Ctrl+Shift+Z"
            enabled: bar.editable && bar.editor.canRedo
            onTriggered: bar.editor.redo()
        }

        Separator {}

        PopupMenuItem {
            text: "剪切"
            shortcutText: "Ctrl+X"
            enabled: bar.editable && bar.editor.selectedText !== ""
            onTriggered: bar.editor.cut()
        }

        PopupMenuItem {
            text: "拷贝"
            shortcutText: "Ctrl+C"
            enabled: bar.editor !== null && bar.editor.selectedText !== ""
            onTriggered: bar.editor.copy()
        }

        PopupMenuItem {
            text: "粘贴"
            shortcutText: "Ctrl+V"
            enabled: bar.editable
            onTriggered: bar.editor.paste()
        }

        PopupMenuItem {
            text: "全选"
            shortcutText: "Ctrl+A"
            enabled: bar.editor !== null
            onTriggered: bar.editor.selectAll()
        }
    }

    Submenu {
        title: "窗口"

        Command { text: "最小化"; shortcutText: "Ctrl+M"; onTriggered: bar.toggle(Qt.WindowMinimized) }
        Command { text: "缩放"; onTriggered: bar.toggle(Qt.WindowMaximized) }
        Separator {}
        Command { text: "进入全屏幕"; shortcutText: "Ctrl+Super+F"; onTriggered: bar.toggle(Qt.WindowFullScreen) }
    }
}
