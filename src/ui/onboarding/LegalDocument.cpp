#include "ui/onboarding/LegalDocument.h"

namespace LegalDocuments {
QList<LegalDocument> allCases() { return {LegalDocument::privacy, LegalDocument::terms, LegalDocument::aiDisclaimer}; }

QString rawValue(LegalDocument document)
{
    switch (document) {
    case LegalDocument::privacy: return QStringLiteral("privacy");
    case LegalDocument::terms: return QStringLiteral("terms");
    case LegalDocument::aiDisclaimer: return QStringLiteral("aiDisclaimer");
    }
    return {}; // not one of the three (a number from QML)
}

std::optional<LegalDocument> fromRawValue(const QString& value)
{
    for (LegalDocument document : allCases())
        if (rawValue(document) == value)
            return document;
    return std::nullopt;
}

QString title(LegalDocument document)
{
    switch (document) {
    case LegalDocument::privacy: return QStringLiteral("Privacy Policy");
    case LegalDocument::terms: return QStringLiteral("Terms of Use");
    case LegalDocument::aiDisclaimer: return QStringLiteral("AI Disclaimer");
    }
    return {}; // not one of the three (a number from QML)
}

QString resourceName(LegalDocument document)
{
    switch (document) {
    case LegalDocument::privacy: return QStringLiteral("Privacy");
    case LegalDocument::terms: return QStringLiteral("Terms");
    case LegalDocument::aiDisclaimer: return QStringLiteral("AIDisclaimer");
    }
    return {}; // not one of the three (a number from QML)
}
}
