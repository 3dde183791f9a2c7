import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    title: "系统权限"
    spacing: 13

    PermissionRow {
        title: "屏幕录制"
        subtitle: granted ? "已可采集屏幕画面" : "用于采集主机画面"
        granted: HostViewModel.hasScreenPermission
        onAction: HostViewModel.requestScreenPermission()
    }

    PermissionRow {
        title: "辅助功能"
        subtitle: granted ? "已可注入鼠标键盘" : "用于远程控制鼠标键盘"
        granted: HostViewModel.hasAXPermission
        onAction: HostViewModel.requestAccessibilityPermission()
    }

    Divider {}

    Flow {
        Layout.fillWidth: true
        spacing: 8

        PlainButton {
            text: "刷新状态"
            size: 10.5
            onClicked: HostViewModel.refreshPermissions()
        }

        PlainButton {
            text: "打开系统设置"
            size: 10.5
            weight: Font.Normal
            color: Theme.secondary
            onClicked: HostViewModel.openScreenRecordingSettings()
        }

        PlainButton {
            text: "重启 App"
            size: 10.5
            onClicked: HostViewModel.restartApp()
        }
    }

    Note {
        text: "当前 App：" + HostViewModel.applicationPath
        size: 8.5
        mono: true
        wrapMode: Text.NoWrap
        elide: Text.ElideMiddle
    }

    Note { text: "授权后若画面仍为黑色，请退出并重新打开本应用。" }
}
