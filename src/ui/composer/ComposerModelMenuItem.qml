pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Composer

// A model entry of the quick menu: its friendly name, with a check mark when it is the current
// manual choice.
ComposerMenuItem {
    id: root

    required property ComposerMenus menus
    required property string choiceID
    required property string providerID
    required property string modelID
    required property string friendlyName
    required property bool isSelected

    objectName: "quickModel:" + choiceID
    kind: "choice"
    text: friendlyName
    showsCheck: isSelected
    onTriggered: root.menus.selectQuickModel(root.providerID, root.modelID)
}
