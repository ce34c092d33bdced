#pragma once

#include <QString>

// One model the user chose by hand.
struct RecentModel {
    QString providerID;
    QString modelID;

    // Unique per pair: the same model id under two providers gives two ids.
    QString id() const { return providerID + QLatin1Char('|') + modelID; }

    friend bool operator==(const RecentModel&, const RecentModel&) = default;
};
