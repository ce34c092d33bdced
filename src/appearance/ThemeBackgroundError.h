#pragma once

#include <QString>

// Why a background photo could not be stored or shown.
enum class ThemeBackgroundError { invalidImage, missingFile, writeFailed };

// The user-facing text of the failure.
QString errorText(ThemeBackgroundError error);
