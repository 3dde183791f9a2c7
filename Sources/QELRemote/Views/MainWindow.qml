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

    AboutPanel { id: about }

    Loader {
        active: SelfControlController.isActive
        sourceComponent: SelfControlPanel {}
    }
}
