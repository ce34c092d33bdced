#pragma once

#include <QString>

// One model entry of the quick model menu.
struct QuickModelChoice {
    QString providerID;
    QString modelID;
    bool isSelected = false; // the current manual choice: drawn with a check mark

    // Unique per pair: the same model id under two providers gives two ids.
    QString id() const { return providerID + QStringLiteral("::") + modelID; }

    friend bool operator==(const QuickModelChoice&, const QuickModelChoice&) = default;
};
