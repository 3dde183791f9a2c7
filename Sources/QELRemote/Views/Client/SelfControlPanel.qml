import QtQuick
import QEL

// Floats above everything while self-control has the mouse, and takes neither clicks nor the focus.
RoundedWindow {
    id: panel

    x: SelfControlController.panelFrame.x
    y: SelfControlController.panelFrame.y
    width: SelfControlController.panelFrame.width
    height: SelfControlController.panelFrame.height
    radius: 12
    title: "本机自控"
    color: "transparent"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.BypassWindowManagerHint
           | Qt.WindowDoesNotAcceptFocus | Qt.WindowTransparentForInput
    transientParent: null
    // Only once the flags are set: they can't be changed on a window that shows.
    Component.onCompleted: show()

    Plate {
        anchors.fill: parent
        radius: panel.radius
        color: Qt.rgba(0, 0, 0, 0.84)
        outline: Theme.white(0.14)
    }
    Label {
        anchors.fill: parent
        anchors.margins: 12
        text: "本机自控中 · 鼠标已接管 · 键盘直达前台 App · ⌃⌘Q 退出"
        size: 11.5
        weight: Font.Medium
        color: "white"
        horizontalAlignment: Text.AlignHCenter
    }
}
