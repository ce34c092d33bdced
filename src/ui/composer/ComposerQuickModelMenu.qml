pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Composer

// The model chip's quick menu, built from the snapshot the composer's menus took when it opened:
// the Vidod Urara strategies, the recent models, the active provider's models and the way to
// the full picker.
Menu {
    id: quickMenu
    objectName: "composerQuickModelMenu"

    required property ComposerMenus menus
    // Once closed, the menu lets go of the shared lists: the next opening rebuilds them while
    // this one waits to be destroyed.
    property bool retired: false
    onClosed: retired = true

    // Items inserted by an Instantiator go right after their section's title.
    function insertAfter(title, index, object) {
        let at = 0
        while (at < quickMenu.count && quickMenu.itemAt(at) !== title)
            ++at
        quickMenu.insertItem(at + 1 + index, object)
    }

    // Cut to the room beside the chip, the list scrolls.
    contentItem: ListView {
        implicitHeight: contentHeight
        model: quickMenu.contentModel
        interactive: contentHeight > height
        clip: true
        currentIndex: quickMenu.currentIndex
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    delegate: ComposerMenuItem {
        symbol: subMenu ? "arrow.triangle.branch" : ""
    }

    Menu {
        id: routes
        objectName: "quickRoutesMenu"
        title: "Vidod Urara"

        Instantiator {
            active: !quickMenu.retired
            model: quickMenu.menus.quickRoutes
            delegate: ComposerMenuItem {
                required property var modelData
                kind: "choice"
                text: modelData.title
                showsCheck: modelData.checked
                onTriggered: quickMenu.menus.selectQuickRoute(modelData.value)
            }
            onObjectAdded: (index, object) => routes.insertItem(index, object)
            onObjectRemoved: (index, object) => routes.removeItem(object)
        }
    }

    ComposerMenuItem {
        id: recentTitle
        objectName: "recentSectionTitle"
        kind: "section"
        text: "Recent"
    }
    Instantiator {
        active: !quickMenu.retired
        model: quickMenu.menus.recentChoices
        delegate: ComposerModelMenuItem { menus: quickMenu.menus }
        onObjectAdded: (index, object) => quickMenu.insertAfter(recentTitle, index, object)
        onObjectRemoved: (index, object) => quickMenu.removeItem(object)
    }

    ComposerMenuItem {
        id: providerTitle
        objectName: "providerSectionTitle"
        kind: "section"
        text: quickMenu.menus.activeProviderTitle
    }
    Instantiator {
        active: !quickMenu.retired
        model: quickMenu.menus.providerChoices
        delegate: ComposerModelMenuItem { menus: quickMenu.menus }
        onObjectAdded: (index, object) => quickMenu.insertAfter(providerTitle, index, object)
        onObjectRemoved: (index, object) => quickMenu.removeItem(object)
    }

    ComposerMenuItem { kind: "divider" }
    ComposerMenuItem {
        objectName: "browseAllModelsItem"
        text: "Browse all models…"
        symbol: "square.grid.2x2"
        onTriggered: quickMenu.menus.browseAllModels()
    }

    // A section shows only with entries.
    Component.onCompleted: {
        if (quickMenu.menus.recentChoices.count === 0)
            quickMenu.removeItem(recentTitle)
        if (quickMenu.menus.providerChoices.count === 0)
            quickMenu.removeItem(providerTitle)
    }
}
