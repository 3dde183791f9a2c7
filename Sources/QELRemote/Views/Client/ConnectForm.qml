import QtQuick
import QtQuick.Layouts
import QEL

Item {
    id: page

    required property ConnectFormModel form

    component Hint: IconLabel {
        size: 9.5
        symbolSize: 9
        color: Theme.secondary
    }

    function takeFocus() {
        card.takeFocus()
    }

    ScrollArea {
        id: scroller

        anchors.fill: parent
        contentHeight: column.height + 40

        ColumnLayout {
            id: column

            x: Math.round((scroller.width - width) / 2)
            y: Math.max(20, Math.round((scroller.height - height) / 2))
            width: 380
            spacing: 18

            LogoMark {
                Layout.alignment: Qt.AlignHCenter
                size: 54
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 6

                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "连接到远程主机"
                    size: 22
                    weight: Font.Bold
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "同一局域网内输入主机地址与连接码，即可高清高帧率控制"
                    size: 11.5
                    color: Theme.secondary
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "仅连接你信任的局域网主机；连接未加密，远程访问建议使用 VPN。"
                    size: 9.5
                    color: Theme.faded(Theme.warn, 0.9)
                }
            }
            SavedHostsBar {
                form: page.form
            }
            ConnectCard {
                id: card
                form: page.form
                onSaveRequested: saveAlert.open()
            }
            RowLayout {
                spacing: 16

                Hint { symbol: "lock.shield"; text: "连接码认证" }
                Hint { symbol: "bolt.horizontal"; text: "硬件编解码" }
                Hint { symbol: "wifi"; text: "局域网直连" }
                Spacer {}
                PlainButton {
                    text: "诊断日志"
                    size: 9.5
                    onClicked: logSheet.open()
                }
            }
        }
    }
    // Beneath the form where there is room, and in sight where there is none.
    ToastView {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(column.y + column.height + 18, page.height - height - 6)
        text: ClientViewModel.toast
    }

    Alert {
        id: saveAlert

        title: "保存当前设备"
        message: "连接码会存入登录钥匙串，不写入明文配置；主机更换连接码后需要重新保存。"
        confirmText: "保存"
        onAboutToShow: {
            deviceName.text = page.form.proposedName()
            deviceName.selectAll()
        }
        onConfirmed: page.form.saveHost(deviceName.text)

        TextEntry {
            id: deviceName

            Layout.fillWidth: true
            focus: true
            placeholderText: "设备名称"
            onAccepted: saveAlert.confirm()

            Accessible.name: placeholderText
        }
    }
    ClientLogSheet {
        id: logSheet
    }
}
