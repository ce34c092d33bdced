pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings

// The page of a section whose controls are not built yet: the section's surface and title.
SettingsFormSurface {
    id: root
    objectName: "settingsPlaceholderPage"
}
