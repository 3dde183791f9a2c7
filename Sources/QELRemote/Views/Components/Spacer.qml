import QtQuick
import QtQuick.Layouts

// Takes the width that a row has to spare.
Item {
    Layout.fillWidth: true
}
