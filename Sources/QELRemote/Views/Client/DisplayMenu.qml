import QtQuick
import QEL

PopupMenu {
    Repeater {
        model: ClientViewModel.displayChoices

        PopupMenuItem {
            required property var modelData

            text: modelData.title
            symbol: modelData.active ? "checkmark" : ""
            onTriggered: ClientViewModel.selectDisplay(modelData.id)
        }
    }
}
