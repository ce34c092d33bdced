#pragma once

#include <QString>

// A candidate the hard filter removed, with the first rule it broke.
struct HardFilterFailure {
    QString providerID;
    QString modelID;
    QString reason;

    friend bool operator==(const HardFilterFailure&, const HardFilterFailure&) = default;
};
