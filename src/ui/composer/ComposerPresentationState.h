#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The composer card's six looks. QML reads them as ComposerPresentationState.Focused etc.
namespace ComposerPresentation {
Q_NAMESPACE
QML_NAMED_ELEMENT(ComposerPresentationState)

enum class ComposerPresentationState {
    Unavailable, // no provider is connected: nothing can be sent
    Collapsed,   // idle one-line bar
    Focused,     // editor focused, draft empty
    Expanded,    // the draft holds text
    Generating,  // a request runs and the editor is not focused
    Recording,   // dictation runs
};
Q_ENUM_NS(ComposerPresentationState)
}

using ComposerPresentationState = ComposerPresentation::ComposerPresentationState;
