import QtQuick
import QEL

Item {
    id: pane

    ConnectFormModel {
        id: formModel
    }
    StageChrome {
        id: stageChrome
        window: pane.Window.window
        stageShown: ClientViewModel.isConnected
    }
    Loader {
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
