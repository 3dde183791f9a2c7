import QtQuick
import QtQuick.Layouts
import QEL

Sheet {
    id: sheet

    function refresh() {
        lines.text = ClientViewModel.logs.text()
    }

    width: 560
    height: 380
    onAboutToShow: refresh()

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: "客户端诊断日志"
                size: 14
                weight: Font.DemiBold
            }
            PlainButton {
                text: "复制"
                weight: Font.DemiBold
                onClicked: ClientViewModel.copyLogs()
            }
            PlainButton {
                text: "关闭"
                color: Theme.secondary
                onClicked: sheet.close()
            }
        }
        ScrollArea {
            id: scroller

            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: lines.height

            SelectableText {
                id: lines
                width: scroller.width - 10
                color: Theme.white(0.75)
            }
        }
        Label {
            text: "日志可能包含主机地址；分享到 issue 前请自行脱敏。"
            size: 9.5
            color: Theme.faded(Theme.warn, 0.9)
        }
        Connections {
            target: ClientViewModel.logs
            enabled: sheet.visible
            function onAppended() { sheet.refresh() }
        }
    }
}
