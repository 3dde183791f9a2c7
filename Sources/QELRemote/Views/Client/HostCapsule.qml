import QtQuick
import QtQuick.Layouts
import QEL

StagePanel {
    implicitWidth: Math.ceil(row.implicitWidth) + 24
    implicitHeight: 30

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Rectangle {
            implicitWidth: 7
            implicitHeight: 7
            radius: 3.5
            color: Theme.good
        }
        Label {
            Layout.fillWidth: true
            text: ClientViewModel.hostName || "远程主机"
            size: 12
            weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Label {
            visible: text !== ""
            text: ClientViewModel.videoSizeText
            size: 9.5
            mono: true
            color: Theme.white(0.55)
        }
        Badge {
            visible: text !== ""
            text: ClientViewModel.videoCodec
            size: 8.5
            leftPadding: 5
            color: Theme.accent
            fill: Theme.faded(Theme.accent, 0.15)
        }
    }
}
