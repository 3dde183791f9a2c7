import QtQuick
import QtQuick.Templates as T
import QEL

T.TextField {
    id: entry

    implicitHeight: 32
    leftPadding: 10
    rightPadding: 10
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    renderType: Text.NativeRendering
    color: Theme.primary
    selectionColor: Theme.faded(Theme.accent, 0.45)
    selectedTextColor: "white"
    passwordCharacter: "•"
    // The text font's bullets are as wide as a Chinese character.
    font.family: echoMode === TextInput.Password ? Theme.latinFamily : Theme.fontFamily
    font.pixelSize: 13

    background: Plate {
        radius: 8
        color: Theme.white(0.07)
        outline: entry.activeFocus ? Theme.faded(Theme.accent, 0.8) : Theme.stroke
    }

    Label {
        x: entry.leftPadding
        width: entry.width - entry.leftPadding - entry.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: entry.length === 0 && entry.preeditText === ""
        text: entry.placeholderText
        color: Theme.white(0.28)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight

        Accessible.ignored: true
    }
}
