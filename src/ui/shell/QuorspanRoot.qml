// Not "ComponentBehavior: Bound": the gates below build the components handed to them from their
// own files, which a bound component refuses. The components still reach only `root`.
import QtQuick
import QtQuick.Controls
import Quorspan.Shell

// What the window shows, outside in: the splash gate, then the gated content at its minimum size
// (QuorspanContent: onboarding, or the lock gate around the Vidod Urara introduction gate around
// the chat).
Item {
    id: root
    objectName: "quorspanRoot"

    required property RootState rootState
    readonly property int minimumContentWidth: 920
    readonly property int minimumContentHeight: 600
    // How far controls at the top-left corner, under the window controls, move in; the window
    // sets it, and a page stack that holds this screen says it.
    property real pageLeadingInset: {
        const inset = root.StackView.view ? root.StackView.view.pageLeadingInset : undefined
        return inset === undefined ? 0 : inset
    }
    // The splash has finished and the gated content is being built.
    readonly property bool pastSplash: !splashGate.isShowingSplash

    QuorspanAgentsSplashGate {
        id: splashGate
        anchors.fill: parent
        content: Component {
            Loader {
                width: Math.max(root.width, root.minimumContentWidth)
                height: Math.max(root.height, root.minimumContentHeight)
                Component.onCompleted: setSource("QuorspanContent.qml",
                                                 {rootState: root.rootState, pageLeadingInset: root.pageLeadingInset})
            }
        }
    }
}
