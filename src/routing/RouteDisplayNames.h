#pragma once

#include <QString>

// The display name of a model in routing texts.
namespace RouteDisplayNames {
QString modelName(const QString& modelID);
}
