import QtQuick
import QtQuick.Layouts
import QEL

// Small print that takes as many lines as it needs.
Label {
    Layout.fillWidth: true
    size: 9.5
    color: Theme.secondary
    wrapMode: Text.Wrap
}
