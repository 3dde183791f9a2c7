import QtQuick
import QtQuick.Layouts
import QEL

GlassCard {
    id: card

    // The lines take what the heading and the padding leave of it.
    property real offeredHeight: 0
    readonly property int shownLines: 120

    title: "运行日志"
    spacing: 8

    RowLayout {
        spacing: 8

        PlainButton {
            symbol: "doc.on.doc"
            text: "复制诊断信息"
            size: 10
            weight: Font.Normal
            onClicked: HostViewModel.copy(HostViewModel.diagnosticReport())
        }

        Note {
            text: "不含连接码/IP"
            size: 9
            horizontalAlignment: Text.AlignRight
        }
    }

    ScrollArea {
        id: area

        Layout.fillWidth: true
        implicitHeight: Math.max(70, card.offeredHeight - 15 - parent.y - y)
        contentHeight: lines.height
        onRangeChanged: if (follow.running) follow.toEnd()

        Column {
            id: lines

            // Clear of the scroll bar.
            width: area.width - 10

            Note {
                visible: HostViewModel.logs.count === 0
                text: "等待运行…"
                size: 10
                mono: true
            }

            Repeater {
                model: HostViewModel.logs

                Loader {
                    id: row

                    required property int index
                    required property string line

                    width: lines.width
                    active: index >= HostViewModel.logs.count - card.shownLines
                    visible: active

                    sourceComponent: SelectableText {
                        text: row.line
                        color: Theme.white(0.62)
                    }
                }
            }
        }

        NumberAnimation on contentY {
            id: follow

            function toEnd() {
                to = area.range
                restart()
            }

            running: false
            duration: 150
            easing.type: Easing.OutQuad
        }
    }

    Connections {
        target: HostViewModel.logs

        function onAppended() {
            follow.toEnd()
        }
    }
}
