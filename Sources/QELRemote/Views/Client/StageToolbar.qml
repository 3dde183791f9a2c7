import QtQuick
import QEL

StagePanel {
    id: toolbar

    required property StageChrome chrome

    width: buttons.width
    height: buttons.height

    Row {
        id: buttons
        padding: 4
        spacing: 4

        GlassIconButton {
            symbol: ClientViewModel.displayChoices.length < 2 ? "display" : "display.2"
            help: "切换显示器"
            onClicked: displayMenu.open()

            DisplayMenu {
                id: displayMenu
                y: parent.height + 10
            }
        }
        GlassIconButton {
            visible: ClientViewModel.isLocalConnection
            symbol: "cursorarrow.rays"
            help: "本机自控：由本机主机注入鼠标（⌃⌘Q 退出）"
            active: SelfControlController.isActive
            onClicked: active ? SelfControlController.stop() : SelfControlController.start()
        }
        GlassIconButton {
            symbol: "computermouse.fill"
            help: "相对鼠标模式（适合 3D / FPS 游戏）"
            active: ClientViewModel.relativeMouse
            onClicked: ClientViewModel.relativeMouse = !active
        }
        GlassIconButton {
            visible: ClientViewModel.hostAudioEnabled
            symbol: active ? "speaker.slash.fill" : "speaker.wave.2.fill"
            help: "声音与音量"
            active: ClientViewModel.muted
            onClicked: volumePopover.open()
            onVisibleChanged: volumePopover.close()

            VolumePopover {
                id: volumePopover
            }
        }
        GlassIconButton {
            symbol: "paperplane.fill"
            help: "发送文件到主机"
            onClicked: ClientViewModel.pickFiles(help)
        }
        GlassIconButton {
            symbol: "chart.bar.fill"
            help: "性能统计"
            active: ClientViewModel.showStats
            onClicked: ClientViewModel.showStats = !active
        }
        GlassIconButton {
            symbol: toolbar.chrome.isFullscreen ? "arrow.down.right.and.arrow.up.left"
                                                : "arrow.up.left.and.arrow.down.right"
            help: "全屏"
            onClicked: toolbar.chrome.toggleFullscreen()
        }
        GlassIconButton {
            symbol: "xmark"
            help: "断开连接（⌃⌘Q）"
            tint: Qt.rgba(1, 0.5, 0.5, 1)
            onClicked: ClientViewModel.disconnectFromHost()
        }
    }
    Binding {
        target: toolbar.chrome
        property: "popupOpen"
        value: displayMenu.visible || volumePopover.visible
    }
}
