#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the composer is doing, as its border and its accessibility value show it; and the border's
// own five looks. QML reads them as ComposerActivity.Streaming, ComposerBorderState.Hovered etc.
namespace ComposerActivityNamespace {
Q_NAMESPACE
QML_NAMED_ELEMENT(ComposerActivity)

enum class ComposerActivity { Idle, Focused, Preparing, Thinking, Streaming, Tool, Recording };
Q_ENUM_NS(ComposerActivity)
}

namespace ComposerBorderStateNamespace {
Q_NAMESPACE
QML_NAMED_ELEMENT(ComposerBorderState)

enum class ComposerBorderState { Idle, Hovered, Focused, Streaming, Disabled };
Q_ENUM_NS(ComposerBorderState)
}

using ComposerActivity = ComposerActivityNamespace::ComposerActivity;
using ComposerBorderState = ComposerBorderStateNamespace::ComposerBorderState;
