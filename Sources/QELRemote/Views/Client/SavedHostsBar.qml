import QtQuick
import QtQuick.Layouts
import QEL

ColumnLayout {
    id: bar

    required property ConnectFormModel form

    visible: chips.count > 0
    spacing: 3

    Label {
        text: "已保存设备"
        size: 9.5
        weight: Font.DemiBold
        color: Theme.secondary
    }
    // Reaches beyond the column by the row's padding, which leaves room for a focus ring.
    ScrollArea {
        Layout.fillWidth: true
        Layout.margins: -row.padding
        Layout.topMargin: 0
        implicitHeight: row.height
        horizontal: true
        contentWidth: row.width

        Row {
            id: row
            padding: 3
            spacing: 6

            Repeater {
                id: chips
                model: SavedHostStore.hosts

                ButtonBase {
                    id: chip

                    required property var modelData

                    function offerRemoval(x: real, y: real) {
                        menu.device = modelData
                        menu.popup(chip.mapToItem(bar, x, y))
                    }

                    text: modelData.name
                    width: Math.min(implicitWidth, 240)
                    horizontalPadding: 10
                    verticalPadding: 6
                    radius: 8
                    onClicked: bar.form.applySavedHost(modelData)
                    Keys.onMenuPressed: offerRemoval(0, height)

                    contentItem: ColumnLayout {
                        spacing: 1

                        Label {
                            Layout.fillWidth: true
                            text: chip.text
                            size: 10.5
                            weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: chip.modelData.address
                            size: 8.5
                            mono: true
                            color: Theme.secondary
                            elide: Text.ElideMiddle
                        }
                    }
                    background: Plate {
                        radius: chip.radius
                        color: Theme.white(chip.hovered && !chip.down ? 0.1 : 0.06)
                    }

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        onPressed: mouse => chip.offerRemoval(mouse.x, mouse.y)
                    }
                }
            }
        }
    }
    // One for all chips, so that it outlives the chip it removes.
    PopupMenu {
        id: menu

        property var device

        PopupMenuItem {
            text: "删除设备"
            destructive: true
            onTriggered: SavedHostStore.remove(menu.device)
        }
    }
}
