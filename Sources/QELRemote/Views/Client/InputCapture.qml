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
        tip: capture.cursorPoint
        visible: capture.showsBadge
    }
}
