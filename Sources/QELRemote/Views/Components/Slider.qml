import QtQuick
import QtQuick.Templates as T
import QEL

T.Slider {
    id: slider

    implicitHeight: 16

    background: LevelBar {
        y: (slider.height - height) / 2
        height: implicitHeight
        fraction: slider.position
    }
    handle: Rectangle {
        x: Math.round(slider.position * (slider.width - width))
        implicitWidth: 16
        implicitHeight: 16
        radius: 8

        FocusRing {
            visible: slider.visualFocus
            cornerRadius: 8
        }
    }
}
