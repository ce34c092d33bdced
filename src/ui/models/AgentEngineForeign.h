#pragma once

#include "engine/AgentEngine.h"

#include <QtQml/qqml.h>

// The engine as a QML type, so view models can take it as a typed property. The application
// builds the one engine; QML never creates one.
struct AgentEngineForeign {
    Q_GADGET
    QML_FOREIGN(AgentEngine)
    QML_NAMED_ELEMENT(AgentEngine)
    QML_UNCREATABLE("The application owns the engine")
};
