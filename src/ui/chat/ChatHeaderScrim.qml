pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// The header's backdrop: the title-band glass with a hairline at the bottom, under a gradient
// that blends the header into the chat background. Takes no input: the header's controls lie
// above it and the window's move area below it.
Item {
    id: root

    property Item backdrop: null
    readonly property var stops: ChatChromeColors.headerScrimStops(QuorTheme.resolved.backgroundKind, QuorTheme.dark,
                                                                   QuorTheme.chatBackground)

    QuorTitlebarGlassBackground {
        id: glass
        anchors.fill: parent
        // The scrim is composed into the glass when the glass draws as one gradient.
        overlay: root.stops
        tint: QuorTheme.toolbarBackground
        separator: QuorTheme.separator
        tintOpacity: QuorTheme.dark ? 0.12 : 0.07
        reduceTransparency: QuorTheme.resolved.reduceTransparency
        separatorEdge: QuorGlassBarBackground.BottomEdge
        backdrop: root.backdrop
    }
    Rectangle {
        anchors.fill: parent
        visible: !glass.composed
        gradient: Gradient {
            GradientStop { position: root.stops[0].position; color: root.stops[0].color }
            GradientStop { position: root.stops[1].position; color: root.stops[1].color }
            GradientStop { position: root.stops[2].position; color: root.stops[2].color }
        }
    }
}
