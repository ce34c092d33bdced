pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A divider of a reply's action menus, left out (no height) when not `shown`.
MenuSeparator {
    id: divider
    property bool shown: true
    visible: divider.shown
    height: divider.shown ? implicitHeight : 0
}
