pragma ComponentBehavior: Bound
import QtQuick

// Shows the launch splash first and builds `content` only once it has finished. Until the splash
// exists the content is built at once.
Item {
    id: gate

    property bool isShowingSplash: false
    required property Component content

    Loader {
        objectName: "splashGateContent"
        anchors.fill: parent
        active: !gate.isShowingSplash
        sourceComponent: gate.content
    }
}
