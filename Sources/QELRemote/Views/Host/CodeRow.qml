import QtQuick
import QtQuick.Layouts
import QEL

// The connection code, masked until the user asks to see it. A click anywhere but on its buttons copies it.
RowLayout {
    id: row

    property bool passwordVisible: false

    signal refreshRequested

    spacing: 10
    Accessible.role: Accessible.Button
    Accessible.name: "复制连接码"
    Accessible.onPressAction: HostViewModel.copyPassword()

    TapHandler { onTapped: HostViewModel.copyPassword() }

    Label {
        text: "连接码"
        size: 11
        color: Theme.secondary
    }

    SelectableText {
        Layout.fillWidth: true
        Layout.leftMargin: 6
        text: row.passwordVisible ? HostViewModel.revealedPassword : "••• •••"
        size: Math.floor(13 * Math.max(0.65, Math.min(1, width / fullSize.advanceWidth)))
        color: "white"
        horizontalAlignment: Text.AlignRight
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6 * size / 13

        TextMetrics {
            id: fullSize

            text: HostViewModel.revealedPassword
            font.family: Theme.monoFamily
            font.pixelSize: 13
            font.letterSpacing: 0.6
        }

        TapHandler { onTapped: HostViewModel.copyPassword() }
    }

    PlainButton {
        symbol: "doc.on.doc"
        size: 10.5
        color: Theme.secondary
        help: "复制连接码"
        onClicked: HostViewModel.copyPassword()
    }

    PlainButton {
        symbol: row.passwordVisible ? "eye" : "eye.slash"
        size: 10.5
        color: Theme.secondary
        help: row.passwordVisible ? "隐藏" : "显示"
        onClicked: row.passwordVisible = !row.passwordVisible
        Accessible.name: help + "连接码"
    }

    PlainButton {
        symbol: "arrow.triangle.2.circlepath"
        size: 10.5
        help: "刷新连接码"
        onClicked: row.refreshRequested()
    }
}
