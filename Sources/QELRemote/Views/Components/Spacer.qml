import QtQuick
import QtQuick.Layouts

// Takes the width that a row has to spare.
Item {
    property real minimum: 0

    Layout.fillWidth: true
    Layout.minimumWidth: minimum
}
