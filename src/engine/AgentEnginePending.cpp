// Placeholder definitions for engine members whose real definitions are still being written.
// They are weak symbols: the real definitions, once present, replace them at link time.
// This file goes away when the engine is complete.
#include "chat/ToolSpec.h"
#include "engine/AgentEngine.h"

#define QUOR_PENDING __attribute__((weak))

QUOR_PENDING QList<ToolSpec> AgentEngine::enabledToolSpecs() const { return {}; }
QUOR_PENDING QStringList AgentEngine::enabledToolNames() const { return {}; }
QUOR_PENDING QString AgentEngine::userFacingDescription(const std::exception_ptr&) const { return {}; }
QUOR_PENDING void AgentEngine::send(const QString&, const QList<Attachment>&) {}
QUOR_PENDING void AgentEngine::startRun(int) {}
QUOR_PENDING void AgentEngine::finishRun(int) {}
QUOR_PENDING void AgentEngine::publishStreamingText(const QString&, int) {}
QUOR_PENDING std::optional<RoutingDecision> AgentEngine::routeWithEngine() { return std::nullopt; }
