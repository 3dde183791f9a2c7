import QtQuick
import QtQuick.Layouts
import QEL

Popover {
    width: 235

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Label {
                Layout.fillWidth: true
                text: "声音"
                size: 11
                weight: Font.DemiBold
            }
            Label {
                text: Math.trunc(ClientViewModel.volume * 100) + "%"
                size: 10
                mono: true
                color: Theme.secondary
            }
        }
        Slider {
            Layout.fillWidth: true
            focus: true
            value: ClientViewModel.volume
            onMoved: ClientViewModel.volume = value

            Accessible.name: "音量"
        }
        RowLayout {
            PlainButton {
                text: ClientViewModel.muted ? "取消静音" : "静音"
                onClicked: ClientViewModel.toggleMute()
            }
            Spacer {}
            Label {
                text: ClientViewModel.hostAudioEnabled ? "主机声音已开启" : "主机未开启声音"
                size: 9.5
                color: Theme.secondary
            }
        }
    }
}
