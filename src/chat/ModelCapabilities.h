#pragma once

#include "chat/ModelInputModality.h"
#include "chat/ModelOutputModality.h"

#include <QtGlobal>
#include <optional>
#include <set>

// What one model of one provider can do. Built once and then only read.
struct ModelCapabilities {
    std::set<ModelInputModality> inputModalities;
    std::set<ModelOutputModality> outputModalities;
    bool supportsTools = false;
    bool supportsForcedToolChoice = false;
    bool supportsParallelToolCalls = false;
    bool supportsStreamingToolCalls = false;
    bool supportsReasoningSummary = false;
    std::optional<qint64> maximumToolSchemaBytes; // absent: no bound on the encoded tool schemas

    friend bool operator==(const ModelCapabilities&, const ModelCapabilities&) = default;
};
