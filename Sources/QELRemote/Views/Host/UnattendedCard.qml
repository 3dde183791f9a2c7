import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    spacing: 10

    RowLayout {
        spacing: 7

        Icon {
            symbol: "power"
            size: 11
            color: Theme.accent
        }

        Label {
            text: "无人值守"
            size: 12.5
            weight: Font.DemiBold
        }
    }

    Toggle {
        text: "登录时启动 QEL Zevi"
        on: HostViewModel.launchAtLogin
        onSwitched: on => HostViewModel.setLaunchAtLogin(on)
    }

    Toggle {
        text: "启动后自动开始托管"
        on: HostViewModel.autoStartHost
        onSwitched: on => HostViewModel.setAutoStartHost(on)
    }

    Note {
        text: "需要屏幕录制 + 辅助功能授权。主机保持运行后，另一台电脑可随时连接。"
        // Half a point more would leave the last character alone on a second line.
        size: 9
    }
}
