pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quorspan.Kit

// The conversation's backdrop: the chat background colour, the user's background (solid,
// gradient or photo) and the readability overlay. Takes no input: it is never a hit target.
Item {
    id: root

    enum ColorScheme { None, Light, Dark }

    // The chat passes the window's theme, a preview its own.
    property QuorResolvedTheme theme: QuorTheme.resolved
    required property bool includeImage
    property int colorSchemeOverride: ChatBackgroundView.None
    // The colour a caller already paints under the whole view (the workspace's chat column).
    // When it is the view's own opaque base colour, the base is left out: the same pixels a
    // second time would cost a pass over the whole window at every frame.
    property color paintedUnder: "transparent"

    readonly property bool darkScheme: root.colorSchemeOverride === ChatBackgroundView.None
                                       ? QuorTheme.dark : root.colorSchemeOverride === ChatBackgroundView.Dark
    readonly property var fill: QuorKitRules.chatFillLayer(root.theme.backgroundKind, root.theme.backgroundSolid,
                                                           root.theme.backgroundGradientStart,
                                                           root.theme.backgroundGradientEnd, root.includeImage,
                                                           root.theme.backgroundImageUrl.toString() !== "")
    // Whether a photo shows: without one the view is a plain colour or a gradient, which blurs to
    // itself (a material over it draws it as it is).
    readonly property bool showsPhoto: root.fill.kind === "photo"
    readonly property var overlay: QuorKitRules.chatOverlay(root.theme.backgroundKind, root.theme.readability,
                                                            root.darkScheme, root.theme.reduceTransparency)

    Rectangle {
        objectName: "chatBackgroundBase"
        anchors.fill: parent
        visible: root.theme.chatBackground.a < 1 || !Qt.colorEqual(root.paintedUnder, root.theme.chatBackground)
        color: root.theme.chatBackground
    }
    Rectangle {
        objectName: "chatBackgroundSolid"
        anchors.fill: parent
        visible: root.fill.kind === "color"
        color: root.fill.color
    }
    Shape {
        objectName: "chatBackgroundGradient"
        anchors.fill: parent
        visible: root.fill.kind === "gradient"
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: root.width; y2: root.height
                GradientStop { position: 0; color: root.fill.gradientStart }
                GradientStop { position: 1; color: root.fill.gradientEnd }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
    Item {
        objectName: "chatBackgroundPhotoClip"
        anchors.fill: parent
        clip: true
        visible: root.fill.kind === "photo"
        Image {
            id: photo
            objectName: "chatBackgroundPhoto"
            readonly property var frame: QuorKitRules.chatPhotoRect(root.width, root.height, photo.implicitWidth,
                                                                    photo.implicitHeight, root.theme.imageScale,
                                                                    root.theme.imageOffsetX, root.theme.imageOffsetY)
            source: root.fill.kind === "photo" ? root.theme.backgroundImageUrl : ""
            visible: photo.frame !== undefined
            x: photo.frame ? photo.frame.x : 0
            y: photo.frame ? photo.frame.y : 0
            width: photo.frame ? photo.frame.width : 0
            height: photo.frame ? photo.frame.height : 0
            fillMode: Image.Stretch
            mipmap: true
            smooth: true
        }
    }
    // Whatever colours the background holds, the texts over it read as on the plain chat
    // background: a veil the contrast engine measures against what is drawn (none for a photo).
    readonly property var readabilityFloor: QuorKitRules.chatReadabilityFloor(
        root.theme.backgroundKind, root.theme.readability, root.theme.backgroundSolid,
        root.theme.backgroundGradientStart, root.theme.backgroundGradientEnd, root.includeImage,
        root.theme.backgroundImageUrl.toString() !== "", root.darkScheme, root.theme.reduceTransparency,
        root.theme.chatBackground,
        [root.theme.assistantBubbleForeground, root.theme.assistantBubbleBackground,
         root.theme.userBubbleForeground, root.theme.userBubbleBackground,
         root.theme.secondaryLabel, "transparent"])

    // The one colour the whole view shows when none of its layers varies across it (no photo, no
    // gradient, no scrim), else null: a material over it then draws that colour, not a copy of
    // the layers.
    readonly property var flatColor: {
        const fill = root.fill.kind
        if ((fill !== "nothing" && fill !== "color") || root.overlay.kind === "verticalGradient"
                || root.readabilityFloor.kind === "verticalGradient")
            return null
        const layers = [root.theme.chatBackground]
        if (fill === "color")
            layers.push(root.fill.color)
        if (root.overlay.kind === "flat")
            layers.push(root.overlay.top)
        if (root.readabilityFloor.kind === "flat")
            layers.push(root.readabilityFloor.top)
        return QuorKitRules.stacked(layers)
    }

    Rectangle {
        objectName: "chatBackgroundOverlay"
        anchors.fill: parent
        visible: root.overlay.kind !== "nothing"
        color: root.overlay.top
        gradient: root.overlay.kind === "verticalGradient" ? scrim : null
    }
    Rectangle {
        objectName: "chatBackgroundReadabilityFloor"
        anchors.fill: parent
        visible: root.readabilityFloor.kind !== "nothing"
        color: root.readabilityFloor.top
    }
    Gradient {
        id: scrim
        GradientStop { position: 0; color: root.overlay.top }
        GradientStop { position: 0.5; color: root.overlay.middle }
        GradientStop { position: 1; color: root.overlay.bottom }
    }
}
