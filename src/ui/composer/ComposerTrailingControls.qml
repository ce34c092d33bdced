pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// The composer card's trailing buttons: dictation, when the composer offers it, and the primary
// action (send, or stop while a run streams).
Row {
    id: root

    required property ChatCommandComposer composer

    spacing: 8
    ComposerVoiceButton {
        visible: root.composer.dictation !== null && root.composer.showsVoiceControl
        isRecording: root.composer.isRecording
        ink: QuorTheme.composerForeground
        fill: QuorTheme.chipFill
        onClicked: root.composer.toggleDictation()
    }
    ComposerPrimaryActionButton {
        isRunning: root.composer.isRunning
        canSend: root.composer.canSendOrStop
        onClicked: root.composer.handlePrimaryAction()
    }
}
