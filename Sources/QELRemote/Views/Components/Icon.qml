import QtQuick
import QEL

Text {
    property string symbol
    // The size of the text that the symbol is meant to stand beside.
    property real size: 13

    // Left undefined for an unknown symbol, which the engine then warns about.
    text: symbol ? Symbols.ligatures[symbol] : ""
    color: Theme.primary
    textFormat: Text.PlainText
    renderType: Text.NativeRendering
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    font.family: Symbols.fontFamily
    font.pixelSize: 2 * Math.round(size * 0.64)
    font.hintingPreference: Font.PreferNoHinting
}
