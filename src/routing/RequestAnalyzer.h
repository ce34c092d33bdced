#pragma once

#include "routing/ResponseStrategy.h"
#include "routing/RoutingInput.h"
#include "routing/RoutingRequestProfile.h"

// Classifies a request by fixed keyword and length rules over its latest user message. Pure;
// calls no model and keeps no state.
class RequestAnalyzer {
public:
    // Reads the input's prompt, images flag and tools flag only.
    static RoutingRequestProfile analyze(const RoutingInput& input);
    static ResponseStrategy responseStrategy(const RoutingRequestProfile& profile);
};
