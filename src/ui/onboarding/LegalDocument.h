#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlintegration.h>

// The three legal documents every user accepts in first run. Their raw values are the case
// names (what a host may store or pass around); the title is what a sheet, a row and the
// failure text show; the resource name is the file's base name under "Legal".
// QML reads the cases as Legal.LegalDocument.privacy: it finds lower-case enum keys only
// through the enum's own name.
class LegalDocumentType : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Legal)
    QML_UNCREATABLE("Legal only names the legal documents.")
public:
    enum class LegalDocument { privacy, terms, aiDisclaimer };
    Q_ENUM(LegalDocument)
};
using LegalDocument = LegalDocumentType::LegalDocument;

namespace LegalDocuments {
// In declaration order: privacy, terms, aiDisclaimer.
QList<LegalDocument> allCases();
QString rawValue(LegalDocument document);
// Matches a raw value exactly (case-sensitive); anything else is no document.
std::optional<LegalDocument> fromRawValue(const QString& rawValue);
QString title(LegalDocument document);
QString resourceName(LegalDocument document);
}
