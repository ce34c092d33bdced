/*
 * Finds, reads and strictly decodes one legal document, with each failing step ending in the same
 * failure text instead of the body.
 */
#include "ui/onboarding/LegalDocumentLoader.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

QString LegalDocumentLoader::body(LegalDocument document) const
{
    const QDir root(m_root);
    const QString file = LegalDocuments::resourceName(document) + QStringLiteral(".md");
    QString path = root.filePath(QStringLiteral("Legal/") + file);
    if (!QFile::exists(path))
        path = root.filePath(file);
    QFile source(path);
    // Also catches a document missing from both places, since the second path was not tested for
    // existence.
    if (!source.open(QIODevice::ReadOnly))
        return failureText(document);
    const QByteArray bytes = source.readAll();
    // readAll returns whatever it got before an error, so the bytes alone can't show a failed
    // read.
    if (source.error() != QFileDevice::NoError)
        return failureText(document);
    // Stateless: a sequence cut off at the end is an error too. A leading byte order mark stays,
    // as every other byte does.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The decoding runs when the result converts to QString, so the type must stay spelled out:
    // with auto, hasError would be asked too early.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return failureText(document);
    return text;
}

QString LegalDocumentLoader::title(LegalDocument document) { return LegalDocuments::title(document); }

QString LegalDocumentLoader::failureText(LegalDocument document)
{
    return LegalDocuments::title(document) + QStringLiteral(" could not be loaded.");
}
