import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    title: "显示器"
    spacing: 8

    Repeater {
        id: rows

        model: HostViewModel.displays

        DisplayRow {}
    }

    Note {
        visible: rows.count === 0
        text: "没有检测到显示器"
        size: 11
    }

    Note {
        Layout.topMargin: 2
        visible: rows.count > 0
        text: "控制端连接后可点击这里或使用控制端工具条切换共享屏幕。"
    }
}
