pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Composer

// The attach-and-tools menu's lines as the composer's menus give them when the menu is built:
// the two attach items, a divider, the tools switch (or the inert line for a model without
// tools) and, while Vidod Urara is on, its strategies.
Menu {
    id: attachMenu
    objectName: "composerAttachMenu"

    required property ComposerMenus menus
    // The lines as they were when the menu was built: a choice changes the values, never the
    // open menu.
    required property var entries

    Instantiator {
        model: attachMenu.entries
        delegate: ComposerMenuItem {
            required property var modelData
            kind: modelData.kind === "strategy" ? "choice" : modelData.kind
            text: modelData.title
            symbol: modelData.symbol
            checked: modelData.kind === "toggle" && modelData.checked
            showsCheck: kind === "choice" && modelData.checked
            onTriggered: {
                if (kind === "action")
                    modelData.value === "photo" ? attachMenu.menus.attachPhoto() : attachMenu.menus.attachFile()
                else if (kind === "toggle")
                    attachMenu.menus.toolsEnabled = checked
                else if (kind === "choice")
                    attachMenu.menus.chooseStrategy(modelData.value)
            }
        }
        onObjectAdded: (index, object) => attachMenu.insertItem(index, object)
        onObjectRemoved: (index, object) => attachMenu.removeItem(object)
    }
}
