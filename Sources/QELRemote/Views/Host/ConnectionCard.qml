import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    component Detail: KVRow {
        mono: true
        copyable: true
        onCopy: HostViewModel.copy(value)
    }

    title: "连接信息"
    spacing: 11

    Detail { key: "局域网地址"; value: HostViewModel.primaryAddress }
    Detail { key: "主机名"; value: HostViewModel.hostName }
    Detail { key: "控制端口"; value: HostViewModel.controlPort }

    Note {
        visible: text !== ""
        text: HostViewModel.otherAddresses
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Divider {}
    CodeRow { onRefreshRequested: refreshConfirmation.open() }

    RowLayout {
        spacing: 0

        PlainButton {
            symbol: "link"
            text: "复制连接信息（地址 + 端口 + 连接码）"
            size: 10
            onClicked: HostViewModel.copyConnectionInfo()
            Accessible.name: "复制连接信息"
            Accessible.description: "包含地址、端口和连接码；控制端点粘贴即可"
        }

        Note {
            Layout.leftMargin: 10
            text: "控制端点「粘贴」即可填入"
            size: 9
            horizontalAlignment: Text.AlignRight
        }
    }

    RowLayout {
        visible: HostViewModel.credentialNotice !== ""
        spacing: 10

        IconLabel {
            symbol: "key.fill"
            text: HostViewModel.credentialNotice
            size: 10
            spacing: 6
            color: Theme.orange
            wraps: true
        }

        PlainButton {
            Layout.alignment: Qt.AlignTop
            text: "知道了"
            size: 10
            weight: Font.DemiBold
            onClicked: HostViewModel.dismissCredentialNotice()
        }
    }

    Note {
        text: "在控制端输入该地址与连接码即可建立连接。连接码保存在登录钥匙串中，重启 App 后仍然有效；"
              + "刷新后新连接需使用新码，已连接的会话需要手动断开。"
        size: 10
    }

    Alert {
        id: refreshConfirmation

        title: "刷新连接码？"
        message: "已保存的设备需要使用新连接码；当前已连接的会话不会被断开。"
        confirmText: "刷新"
        destructive: true
        onConfirmed: HostViewModel.regeneratePassword()
    }
}
