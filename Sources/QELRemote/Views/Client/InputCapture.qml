import QtQuick
import QEL

// Lies over the picture and beneath the bars.
InputCaptureView {
    id: capture

    model: ClientViewModel
    onDisconnectHotkey: {
        ClientViewModel.disconnectFromHost()
        ClientViewModel.showToast("已断开连接")
    }

    CursorBadgeView {
        // The real cursor is hidden while the badge shows, so no panel may cover it.
        parent: capture.parent
        z: 1
        tip: Qt.point(capture.x + capture.cursorPoint.x, capture.y + capture.cursorPoint.y)
        visible: capture.showsBadge
    }
}
