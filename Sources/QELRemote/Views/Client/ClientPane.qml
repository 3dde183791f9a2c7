import QtQuick
import QEL

Item {
    id: pane

    // Not when the form replaces the stage: whoever loses the connection types on for a moment, and what was meant
    // for the remote machine, a password perhaps, would be stored and looked up as an address.
    Component.onCompleted: formLoader.item?.takeFocus()

    ConnectFormModel {
        id: formModel
    }
    StageChrome {
        id: stageChrome
        window: pane.Window.window
        stageShown: ClientViewModel.isConnected
    }
    Loader {
        id: formLoader
        anchors.fill: parent
        active: !ClientViewModel.isConnected
        sourceComponent: ConnectForm { form: formModel }
    }
    Loader {
        anchors.fill: parent
        active: ClientViewModel.isConnected
        sourceComponent: Stage { chrome: stageChrome }
    }
}
