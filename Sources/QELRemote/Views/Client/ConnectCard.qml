import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    id: card

    required property ConnectFormModel form
    signal saveRequested

    component Field: FormField {
        onSubmitted: card.form.connect()
    }
    component Outcome: IconLabel {
        visible: text !== ""
        size: 10.5
        wraps: true
    }
    component Option: Toggle {
        size: 10.5
        color: Theme.secondary
    }

    function takeFocus() {
        address.takeFocus()
    }

    spacing: 14

    Field {
        id: address

        label: "主机地址"
        placeholder: "例如 192.168.1.8"
        text: card.form.host
        onEdited: text => card.form.host = text
    }
    RowLayout {
        spacing: 10

        Field {
            Layout.fillWidth: false
            Layout.preferredWidth: 110
            label: "端口"
            placeholder: "17999"
            text: card.form.port
            onEdited: text => card.form.port = text
        }
        Field {
            label: "连接码"
            placeholder: "主机上显示的高熵连接码（兼容旧 6 位）"
            secure: true
            trailingButtonTitle: "粘贴"
            text: card.form.password
            onEdited: text => card.form.password = text
            onTrailingAction: card.form.pasteConnectionInfo()
        }
    }
    RowLayout {
        spacing: 10

        PlainButton {
            symbol: "bookmark"
            text: "保存当前设备"
            size: 10.5
            onClicked: card.saveRequested()
        }
        Spacer {}
        Label {
            text: "连接码存入钥匙串"
            size: 9
            color: Theme.secondary
        }
    }
    SecondaryButton {
        symbol: "antenna.radiowaves.left.and.right"
        text: busy ? "检测中…" : "测试连接"
        spacing: 5
        busy: ClientViewModel.probing
        enabled: !busy && !ClientViewModel.isBusy
        onClicked: card.form.testConnection()
    }
    Outcome {
        symbol: ClientViewModel.probeSucceeded ? "checkmark.circle.fill" : "xmark.octagon.fill"
        text: ClientViewModel.probeMessage
        color: ClientViewModel.probeSucceeded ? Theme.good : Theme.warn
    }
    PrimaryButton {
        symbol: "arrow.right.circle.fill"
        symbolSize: 12
        text: busy ? "正在连接…" : "连接"
        busy: ClientViewModel.isBusy
        enabled: !busy
        onClicked: card.form.connect()
    }
    Option {
        text: "断线后持续自动重连（可手动断开）"
        on: ClientViewModel.autoReconnect
        onSwitched: on => ClientViewModel.autoReconnect = on
    }
    Option {
        text: "同步剪贴板（关闭可防止密码管理器内容外发）"
        on: ClientViewModel.clipboardEnabled
        onSwitched: on => ClientViewModel.clipboardEnabled = on
    }
    Outcome {
        symbol: "exclamationmark.triangle.fill"
        text: ClientViewModel.failureNotice
        color: Theme.warn
    }
}
