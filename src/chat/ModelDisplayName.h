#pragma once

#include <QString>

// Turns a raw model id (vendor prefixes, "-preview"/"-latest" suffixes and all) into a name fit
// for the interface. Pure functions of the id: no state, no locale.
class ModelDisplayName {
public:
    ModelDisplayName() = delete;

    // The full display name, wherever a model is named.
    static QString friendly(const QString& modelID);
    // A compact name of at most 14 user-perceived characters, for tight places.
    static QString shortFriendly(const QString& modelID);

private:
    static QString truncateAtWordBoundary(const QString& text, qsizetype limit);
    static QString word(const QString& piece);
};
