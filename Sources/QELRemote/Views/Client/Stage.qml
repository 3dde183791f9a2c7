import QtQuick
import QtQuick.Layouts
import QEL

Rectangle {
    id: stage

    required property StageChrome chrome

    color: "black"
    clip: true

    DisplayLayerView {
        anchors.fill: parent
        sink: ClientViewModel.frameSink
    }
    ColumnLayout {
        anchors.centerIn: parent
        visible: ClientViewModel.videoSizeText === ""
        spacing: 12

        Spinner {
            Layout.alignment: Qt.AlignHCenter
            size: 32
        }
        Label {
            text: "正在接收画面…"
            size: 11.5
            color: Theme.white(0.55)
        }
    }
    InputCapture {
        anchors.fill: parent
        onMouseActivity: stage.chrome.mouseActivityDetected()
        onEscapePressed: stage.chrome.toggleFullscreen()
        onKeyboardCaptureChanged: captured => {
            ClientViewModel.showToast(captured ? "键盘已交给远程；⌃⌘K 可释放给本机"
                                               : "键盘已释放给本机；Tab 可切到工具栏，⌃⌘K 恢复")
            stage.chrome.reveal()
        }
    }
    Item {
        anchors.fill: parent
        anchors.margins: 12
        anchors.topMargin: 10
        opacity: stage.chrome.shown ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
        HostCapsule {
            anchors.verticalCenter: toolbar.verticalCenter
            width: Math.min(implicitWidth, toolbar.x - 22)
        }
        StageToolbar {
            id: toolbar
            anchors.right: parent.right
            chrome: stage.chrome
        }
        StageTransfers {
            anchors.bottom: parent.bottom
            maximumHeight: parent.height - toolbar.height - 10
        }
        StatsPanel {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: ClientViewModel.showStats
        }
    }
    ToastView {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 84
        text: ClientViewModel.toast
    }
    DropArea {
        anchors.fill: parent
        onDropped: drop => {
            if (ClientViewModel.dropFiles(drop.urls))
                drop.accept(Qt.CopyAction)
        }
    }
}
