import QtQuick
import QEL

// All text goes through here: names and notices come from the peer and must never be read as markup.
Text {
    property real size: 13
    property int weight: Font.Normal
    property bool mono: false

    color: Theme.primary
    textFormat: Text.PlainText
    renderType: Text.NativeRendering
    verticalAlignment: Text.AlignVCenter
    font.family: mono ? Theme.monoFamily : Theme.fontFamily
    font.pixelSize: Math.round(size)
    font.weight: weight
    // The font reserves far more room above and below a line than its glyphs use.
    topPadding: -Math.round(size * 0.18)
    bottomPadding: -Math.round(size * 0.08)

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
