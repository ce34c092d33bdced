#pragma once

#include "ui/onboarding/LegalDocument.h"

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// Reads a legal document's Markdown from a resource root: "Legal/<name>.md" there, else
// "<name>.md" at the root itself. The first file found is the one used (an unreadable file in
// "Legal" is not retried at the root). The text comes back exactly as stored; a missing file,
// a read error or bytes that are not UTF-8 give the title followed by " could not be loaded."
// and nothing else (no partial text, no log line). Nothing is cached: each call reads anew.
//
// QML sees one instance over the application's resources (":/").
class LegalDocumentLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit LegalDocumentLoader(QObject* parent = nullptr) : LegalDocumentLoader(QStringLiteral(":/"), parent) { }
    explicit LegalDocumentLoader(const QString& root, QObject* parent = nullptr) : QObject(parent), m_root(root) { }

    Q_INVOKABLE QString body(LegalDocumentType::LegalDocument document) const;
    Q_INVOKABLE static QString title(LegalDocumentType::LegalDocument document);
    static QString failureText(LegalDocument document);

private:
    QString m_root;
};
