import QtQuick
import QEL

// Monospaced, wrapping text that the user can select and copy.
TextEdit {
    property real size: 10

    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    renderType: Text.NativeRendering
    color: Theme.primary
    selectionColor: Theme.faded(Theme.accent, 0.45)
    selectedTextColor: "white"
    font.family: Theme.monoFamily
    font.pixelSize: Math.round(size)

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
