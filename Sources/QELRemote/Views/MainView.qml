import QtQuick
import QEL

// The header and, beneath it, the pane of the chosen role.
Item {
    id: view

    // 0 for the host, 1 for the controller.
    property int mode: 0
    property real headerOpacity: ClientUIState.hideHeader ? 0 : 1

    Behavior on headerOpacity {
        NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
    }

    Header {
        id: header

        width: parent.width
        height: ClientUIState.hideHeader ? 0 : implicitHeight
        visible: !ClientUIState.hideHeader
        opacity: view.headerOpacity
        mode: view.mode
        onModeChosen: mode => {
            if (mode !== view.mode)
                fadeIn.restart()
            view.mode = mode
        }
    }

    Loader {
        id: pane

        anchors.fill: parent
        anchors.topMargin: header.height
        focus: true
        sourceComponent: view.mode === 0 ? hostPane : clientPane

        NumberAnimation on opacity {
            id: fadeIn

            running: false
            from: 0
            to: 1
            duration: 180
            easing.type: Easing.InOutQuad
        }
    }

    ToastView {
        x: Math.round((parent.width - width) / 2)
        y: 72
        text: view.mode === 0 ? HostViewModel.toast : ""
    }

    Component {
        id: hostPane

        HostPane {}
    }

    Component {
        id: clientPane

        ClientPane {}
    }
}
