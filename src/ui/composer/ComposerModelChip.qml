import QtQuick
import Quorspan.Composer

// The model chip as the composer shows it: texts, look and accessibility from the composer's
// menus, and the quick model menu rebuilt from their values at every opening.
ComposerModelPickerButton {
    id: chip

    required property ComposerMenus menus

    title: menus.modelControlTitle
    subtitle: menus.chipSubtitle
    isReady: menus.modelReady
    showsSmartRouteChrome: menus.smartRoutingEnabled
    compact: menus.chipCompact
    horizontalPadding: menus.chipHorizontalPadding
    verticalPadding: menus.chipVerticalPadding
    accessibleLabel: menus.modelAccessibilityLabel
    accessibleValue: menus.modelAccessibilityValue
    onAboutToOpen: menus.rebuildQuickMenu()
    menuContent: Component {
        ComposerQuickModelMenu { menus: chip.menus }
    }
}
