pragma ComponentBehavior: Bound
import QtQuick

// Holds the content back while the app is locked. Until the app lock exists nothing is ever
// locked, so the content shows at once.
Item {
    id: gate
    objectName: "appLockGate"

    property QtObject lock: null
    required property Component content

    Loader {
        anchors.fill: parent
        sourceComponent: gate.content
    }
}
