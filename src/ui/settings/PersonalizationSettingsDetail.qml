// Not "ComponentBehavior: Bound": the editor is a component of this file built by the window's
// stack.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Personalization": the way to the instructions of the model selected at this moment.
SettingsFormSurface {
    id: root
    objectName: "personalizationSettingsDetail"

    property AgentEngine engine: null

    title: "Personalization"

    // Read only for the row's value (it follows the selected model); never shown, so never saves.
    InstructionsEditorModel {
        id: selection
        engine: root.engine
    }

    SettingsFormSection {
        title: "Personalization"
        footer: "Instructions are stored on this computer and applied to the selected provider and model. Response style controls are not shown because Quorspan does not expose a separate style setting."

        SettingsNavigationRow {
            objectName: "instructionsRow"
            Layout.fillWidth: true
            title: "Instructions"
            subtitle: "Optional guidance for the selected model."
            value: selection.shortModelName
            systemImage: "text.quote"
            onClicked: root.StackView.view.push(instructionsEditor)
        }
    }

    Component {
        id: instructionsEditor
        InstructionsEditorView {
            engine: root.engine
        }
    }
}
