// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a StackView or Loader build a bound
// component. The components reach only `root`, `sheet` and their own required properties.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The sheet's content for connecting a provider: a header with the optional search, the
// catalogue (or its loading, no-match or empty placeholder), the footer with the privacy
// sentence and the leave button, and a stack that opens a provider's key page. Hosts close it
// on `done()` and keep it open against Escape and outside clicks while
// `interactiveDismissDisabled`.
Item {
    id: root
    objectName: "connectProviderSheetContent"

    property AgentEngine engine: null
    property bool allowsSkip: false
    readonly property bool interactiveDismissDisabled: sheet.interactiveDismissDisabled
    readonly property alias model: sheet
    signal connected
    signal skipped
    signal done

    implicitWidth: 640
    implicitHeight: 660

    ConnectProviderSheetModel {
        id: sheet
        engine: root.engine
        allowsSkip: root.allowsSkip
        onConnected: root.connected()
        onSkipped: root.skipped()
        onCloseRequested: root.done()
        onNavigationPathChanged: root.followPath()
    }
    // Evaluated when shown; returning from a key page does not evaluate again.
    Component.onCompleted: sheet.evaluate()

    function followPath() {
        const path = sheet.navigationPath
        if (path.length === 0) {
            stack.pop(null)
        } else if (stack.depth < path.length + 1) {
            stack.push(keyPage, {providerID: path[path.length - 1]})
        } else if (stack.depth > path.length + 1) {
            stack.pop()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: QuorTheme.runtime.chatBackground
    }

    StackView {
        id: stack
        objectName: "sheetStack"
        anchors.fill: parent
        initialItem: catalogue
        // A back swipe or the back button pops; the path follows.
        onDepthChanged: {
            if (stack.depth - 1 < sheet.navigationPath.length)
                sheet.back()
        }
    }

    Component {
        id: keyPage
        ConnectProviderKeyPage {
            engine: root.engine
            sheet: root.model
        }
    }

    Component {
        id: catalogue
        ColumnLayout {
            spacing: 0

            // Header: title, subtitle and, with 8 or more providers, the search.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: 680
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 22
                Layout.bottomMargin: 22
                spacing: 8
                Text {
                    objectName: "sheetTitle"
                    Layout.fillWidth: true
                    text: "Connect a provider"
                    textFormat: Text.PlainText
                    font.family: QuorTheme.title2.family
                    font.pixelSize: QuorTheme.title2.pixelSize
                    font.weight: Font.DemiBold
                    color: QuorTheme.primaryStyle
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: "Choose a provider and add your own API key. Keys are stored in the system keyring on this computer."
                    textFormat: Text.PlainText
                    font: QuorTheme.subheadline
                    color: QuorTheme.secondaryStyle
                    wrapMode: Text.Wrap
                }
                TextField {
                    objectName: "providerSearch"
                    Layout.fillWidth: true
                    visible: sheet.showsSearch
                    placeholderText: "Search providers"
                    text: sheet.searchText
                    onTextEdited: sheet.searchText = text
                    implicitHeight: 34
                    Accessible.name: "Search providers"
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: QuorTheme.separator
            }

            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: sheet.loadState === ConnectProviderSheetModel.Loading ? loadingState
                               : sheet.loadState === ConnectProviderSheetModel.Empty ? emptyState
                               : sheet.visibleCount === 0 ? noMatchState : providerList
            }

            // Footer: where keys and requests go, and the way out.
            Rectangle {
                objectName: "sheetFooter"
                Layout.fillWidth: true
                implicitHeight: footerRow.implicitHeight + 28
                color: footerFill.color
                QuorLayeredColor {
                    id: footerFill
                    role: ThemeRole.ChipFill
                    base: ThemeRole.ChatBackground
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: QuorTheme.separator
                }
                RowLayout {
                    id: footerRow
                    x: 28
                    y: 14
                    width: Math.min(parent.width, 680) - 56
                    spacing: 16
                    QuorIcon {
                        implicitWidth: 12
                        implicitHeight: 12
                        name: "lock.fill"
                        color: QuorTheme.secondaryStyle
                    }
                    QuorFooterText {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 12
                        Layout.leftMargin: -10
                        text: "Credentials stay in the system keyring and requests go directly to your chosen provider."
                    }
                    Button {
                        objectName: "leaveButton"
                        text: sheet.leaveTitle
                        flat: true
                        onClicked: sheet.leave()
                        QuorFocusRing {}
                    }
                }
            }
        }
    }

    Component {
        id: loadingState
        ConnectProviderCatalogState {
            title: "Loading providers"
            message: "Preparing the supported providers for this computer."
            symbol: "arrow.triangle.2.circlepath"
        }
    }
    Component {
        id: noMatchState
        ConnectProviderCatalogState {
            title: "No matching providers"
            message: "Try a different search, or clear the search field to see every supported provider."
            symbol: "magnifyingglass"
            actionTitle: "Clear Search"
            onAction: sheet.clearSearch()
        }
    }
    Component {
        id: emptyState
        ConnectProviderCatalogState {
            title: "Providers couldn’t be loaded"
            message: "Quorspan could not find any configured providers. Try again or continue without connecting one."
            symbol: "exclamationmark.triangle"
            actionTitle: "Try Again"
            onAction: sheet.evaluate()
        }
    }

    Component {
        id: providerList
        ListView {
            id: list
            objectName: "providerList"
            // The control Tab reaches is scrolled into view.
            FocusReveal.enabled: true
            clip: true
            model: sheet
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            topMargin: 8
            bottomMargin: 8
            header: QuorSectionHeader {
                x: 28
                width: list.width - 56
                title: "Available providers"
            }
            footer: QuorFooterText {
                x: 28
                width: list.width - 56
                topPadding: 6
                bottomPadding: 8
                text: "Choose a provider to add an API key. You can connect more providers later in Settings."
            }
            delegate: ConnectProviderRow {
                id: providerRow
                x: 16
                width: list.width - 32
                onClicked: sheet.open(providerRow.providerID)
            }
        }
    }
}
