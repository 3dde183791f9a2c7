pragma Singleton
import QtQuick

QtObject {
    readonly property color background: Qt.rgba(0.055, 0.06, 0.075, 1)
    readonly property color card: white(0.045)
    readonly property color stroke: white(0.08)
    readonly property color accent: Qt.rgba(0.25, 0.62, 1, 1)
    readonly property color accentDeep: Qt.rgba(0.42, 0.32, 1, 1)
    readonly property color good: Qt.rgba(0.30, 0.86, 0.62, 1)
    readonly property color warn: Qt.rgba(1, 0.66, 0.30, 1)

    // What a dark desktop would supply, which ours does not.
    readonly property color primary: white(0.92)
    readonly property color secondary: white(0.55)
    readonly property color raised: "#23252c"
    readonly property color red: "#ff453a"
    readonly property color orange: "#ff9f0a"

    readonly property string fontFamily: "Noto Sans CJK SC"
    readonly property string latinFamily: "DejaVu Sans"
    readonly property string monoFamily: "Noto Sans Mono CJK SC"

    function white(opacity: real): color {
        return Qt.rgba(1, 1, 1, opacity)
    }

    function black(opacity: real): color {
        return Qt.rgba(0, 0, 0, opacity)
    }

    function faded(tint: color, opacity: real): color {
        return Qt.rgba(tint.r, tint.g, tint.b, opacity)
    }

    function blend(from: color, to: color, fraction: real): color {
        const t = Math.max(0, Math.min(fraction, 1))
        return Qt.rgba((1 - t) * from.r + t * to.r, (1 - t) * from.g + t * to.g, (1 - t) * from.b + t * to.b, 1)
    }
}
