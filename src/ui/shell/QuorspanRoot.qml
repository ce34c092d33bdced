// Not "ComponentBehavior: Bound": the gates below build the components handed to them from their
// own files, which a bound component refuses. The components still reach only `root`.
import QtQuick
import QtQuick.Controls
import Quorspan.Chat
import Quorspan.Onboarding
import Quorspan.Settings
import Quorspan.Shell

// What the window shows, outside in: the splash gate, then the gated content at its minimum size:
// onboarding, or the lock gate around the Vidod Urara introduction gate around the chat.
Item {
    id: root
    objectName: "quorspanRoot"

    required property RootState rootState
    readonly property int minimumContentWidth: 920
    readonly property int minimumContentHeight: 600
    // The window's own page stack starts this at its top-left corner, under the window controls,
    // and says how far controls there move in.
    readonly property real pageLeadingInset: {
        const inset = root.StackView.view ? root.StackView.view.pageLeadingInset : undefined
        return inset === undefined ? 0 : inset
    }

    QuorspanAgentsSplashGate {
        anchors.fill: parent
        content: Component {
            Item {
                objectName: "gatedContent"
                width: Math.max(root.width, root.minimumContentWidth)
                height: Math.max(root.height, root.minimumContentHeight)

                Loader {
                    anchors.fill: parent
                    sourceComponent: root.rootState.showsOnboarding ? onboarding : lockedChat
                }
            }
        }
    }

    Component {
        id: onboarding
        OnboardingFlow {
            engine: root.rootState.engine
            onFinished: root.rootState.onboardingFinished()
        }
    }

    Component {
        id: lockedChat
        AppLockGate {
            content: Component {
                SmartRouteIntroGate {
                    engine: root.rootState.engine
                    hasSeenIntro: root.rootState.hasSeenSmartRouteIntro
                    onIntroSeen: root.rootState.hasSeenSmartRouteIntro = true
                    content: chatContent
                }
            }
        }
    }

    Component {
        id: settingsWindow
        SettingsView {}
    }

    // The chat screen inside the workspace drawer, whose open flag is the chat's history flag.
    // The settings window joins the chat here as a component; the route explanation and the trust
    // page will too once they exist (until then the chat shows titled stand-ins). The drawer holds
    // the history sidebar.
    Component {
        id: chatContent
        QuorWorkspaceContainer {
            id: workspace
            readonly property QtObject chatModel: workspace.contentItem ? workspace.contentItem.viewModel : null
            isOpen: workspace.chatModel ? workspace.chatModel.showHistory : false
            onIsOpenEdited: open => {
                if (workspace.chatModel)
                    workspace.chatModel.showHistory = open
            }
            content: Component {
                ChatView {
                    engine: root.rootState.engine
                    settingsComponent: settingsWindow
                }
            }
            // Closing settles the drawer through the chat's own close, as every other path does.
            sidebar: Component {
                HistorySidebar {
                    engine: root.rootState.engine
                    leadingInset: root.pageLeadingInset
                    // Made closed: the container moves it from here, and a closed sidebar
                    // reads no conversations (the first frame never waits for them).
                    progress: 0
                    onCloseRequested: {
                        if (workspace.chatModel)
                            workspace.chatModel.closeHistory()
                    }
                    onSettingsRequested: {
                        if (workspace.chatModel)
                            workspace.chatModel.showSettings = true
                    }
                }
            }
        }
    }
}
