pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// An entry of a reply's action menus: a symbol from the kit's icons, and left out (no height)
// when not `shown`.
MenuItem {
    id: entry
    property string symbol: ""
    property bool shown: true
    visible: entry.shown
    height: entry.shown ? implicitHeight : 0
    icon.source: entry.symbol === "" ? "" : "qrc:/qt/qml/Quorspan/Kit/icons/" + entry.symbol + ".svg"
    icon.color: QuorTheme.primaryStyle
}
