// Not "ComponentBehavior: Bound": the gates below build the components handed to them from their
// own files, which a bound component refuses. The components still reach only `root`.
import QtQuick
import QtQuick.Controls
import Quorspan.Chat
import Quorspan.Onboarding
import Quorspan.Settings
import Quorspan.Shell

// The window's content once the splash has gone, at its minimum size: onboarding, or the lock
// gate around the Vidod Urara introduction gate around the chat. Loaded by URL when the splash
// ends, so none of these screens' types is even read while the splash starts.
Item {
    id: root
    objectName: "gatedContent"

    required property RootState rootState
    required property real pageLeadingInset

    Loader {
        anchors.fill: parent
        sourceComponent: root.rootState.showsOnboarding ? onboarding : lockedChat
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
            lock: AppLock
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
    // The settings window, the route explanation and the trust page join the chat here as
    // components. The drawer holds the history sidebar.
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
                    paintedUnder: workspace.contentBackground
                    settingsComponent: settingsWindow
                    routerExplanationComponent: Component { RouterExplanationSheet {} }
                    trustCenterComponent: Component { TrustCenterView {} }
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
