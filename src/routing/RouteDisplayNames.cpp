/*
 * Model ids serve as their own display names, returned unchanged.
 */
#include "routing/RouteDisplayNames.h"

namespace RouteDisplayNames {
QString modelName(const QString& modelID) { return modelID; }
}
