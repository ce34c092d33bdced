pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// The way to the full model picker in the model chip's place until the chip is handed in.
ComposerCircularButton {
    id: root

    objectName: "browseAllModelsButton"
    text: "Browse all models\u2026"
    // Pressing it must not take the editor's focus, which would fold the row it sits in away.
    focusPolicy: Qt.NoFocus

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            color: QuorTheme.chipFill
        }
        QuorIcon {
            anchors.centerIn: parent
            width: 17
            height: 17
            name: "sparkles"
            color: QuorTheme.composerForeground
        }
    }
}
