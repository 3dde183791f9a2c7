import QtQuick
import QtQuick.Layouts
import QEL

Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Theme.stroke
}
