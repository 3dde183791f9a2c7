import QtQuick
import QEL

Window {
    id: window

    property alias mode: view.mode

    signal hideOthersRequested

    objectName: "mainWindow"
    title: "QEL 远程"
    width: 1120
    height: 720
    minimumWidth: 880
    minimumHeight: 600
    color: Theme.background

    // Closing only puts the window away: the host goes on.
    onClosing: close => {
        close.accepted = false
        hide()
    }

    AppBackground { anchors.fill: parent }

    MainMenu {
        id: menu

        width: parent.width
        height: visible ? implicitHeight : 0
        visible: window.visibility !== Window.FullScreen
        window: window
        onAboutRequested: about.open()
    }

    MainView {
        id: view

        anchors.fill: parent
        anchors.topMargin: menu.height
    }

    // The click that dismisses a menu must not reach what lies beneath it, least of all the remote machine.
    MouseArea {
        anchors.fill: view
        visible: menu.tracking
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    // Full screen hides the menu that leads out of it. The controller pane sees to Escape itself.
    Shortcut {
        sequence: "Escape"
        enabled: !menu.visible && view.mode === 0
        onActivated: menu.toggle(Qt.WindowFullScreen)
    }

    AboutPanel { id: about }

    Loader {
        active: SelfControlController.isActive
        sourceComponent: SelfControlPanel {}
    }
}
