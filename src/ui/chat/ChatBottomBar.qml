pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// Above the transcript at the bottom: the jump to the latest message, the live-reroute
// notice, the route banner and the composer, on glass with a hairline on top. Rows come and
// go with the snappy spring (by opacity alone under Reduce Motion).
Item {
    id: root

    required property ChatViewModel viewModel
    property real panelHeight: 0
    property Item backdrop: null
    // The composer, the last row; the caller places it here.
    default property alias composer: composerRow.data

    implicitHeight: rows.implicitHeight + 6
    z: 100

    QuorGlassBarBackground {
        anchors.fill: parent
        tint: QuorTheme.toolbarBackground
        separator: QuorTheme.separator
        tintOpacity: QuorTheme.dark ? 0.22 : 0.12
        reduceTransparency: QuorTheme.resolved.reduceTransparency
        separatorEdge: QuorGlassBarBackground.TopEdge
        backdrop: root.backdrop
        // The composer's opaque card covers most of the bar: its tint is not drawn under it. A
        // pixel in from each side, the card's antialiased edges keep the tint behind them.
        hole: {
            const composer = composerRow.children.length > 0 ? composerRow.children[0] : null
            const inside = composer && composer.opaqueInside !== undefined ? composer.opaqueInside : Qt.rect(0, 0, 0, 0)
            if (inside.width <= 2 || inside.height <= 0)
                return Qt.rect(0, 0, 0, 0)
            return Qt.rect(rows.x + composerRow.x + composer.x + inside.x + 1, rows.y + composerRow.y + composer.y + inside.y,
                           inside.width - 2, inside.height)
        }
    }

    Behavior on implicitHeight {
        enabled: !QuorTheme.reduceMotion
        NumberAnimation { duration: QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing }
    }

    Column {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 6
        topPadding: 6

        ChatBarRow {
            shown: root.viewModel.showJumpToLatest
            scalesIn: true
            width: rows.width
            JumpToLatestButton {
                anchors.horizontalCenter: parent.horizontalCenter
                backdrop: root.backdrop
                onClicked: root.viewModel.jumpToLatestToken = root.viewModel.jumpToLatestToken + 1
            }
        }
        ChatBarRow {
            shown: root.viewModel.showsLiveRerouteNotice
            width: rows.width
            LiveRerouteBanner {
                objectName: "liveRerouteBanner"
                width: parent.width
                notice: root.viewModel.liveRerouteNotice
                backdrop: root.backdrop
                onDismissed: root.viewModel.dismissLiveRerouteNotice()
            }
        }
        ChatBarRow {
            shown: root.viewModel.showsRouteBanner
            width: rows.width
            RouteBanner {
                objectName: "routeBanner"
                x: 12
                width: parent.width - 24
                providerID: root.viewModel.routeProviderID
                modelName: root.viewModel.routeModelName
                detail: root.viewModel.routeDetail
                accessibilityLabel: root.viewModel.routeAccessibilityLabel
                backdrop: root.backdrop
                onClicked: root.viewModel.showRouterExplanation = true
            }
        }
        Item {
            id: composerRow
            width: rows.width
            height: childrenRect.height
        }
    }
}
