#include "platform/ShareDraftInbox.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QString ShareDraftInbox::filePath() { return QDir(AppPaths::config()).filePath(QStringLiteral("share-inbox.json")); }

namespace {
// The file's members and how to write them back in the form they came in.
struct InboxFile {
    QVariantMap values;
    bool typed = true; // the preference store's form; false: one plain JSON object
};

std::optional<InboxFile> decode(const QByteArray& bytes)
{
    // Only whole: written back without a value it could not read, the file would lose that value.
    QStringList dropped;
    if (std::optional<QVariantMap> typed = PreferenceStore::fromJson(bytes, &dropped); typed && dropped.isEmpty())
        return InboxFile{*typed, true};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return InboxFile{document.object().toVariantMap(), false};
}

QByteArray encode(const InboxFile& file)
{
    if (file.typed)
        return PreferenceStore::toJson(file.values);
    return QJsonDocument(QJsonObject::fromVariantMap(file.values)).toJson(QJsonDocument::Indented);
}
}

std::optional<QString> ShareDraftInbox::consume()
{
    const QString path = filePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    file.close();

    std::optional<InboxFile> inbox = decode(bytes);
    if (!inbox)
        return std::nullopt;
    const QVariant draft = inbox->values.value(draftKey);
    if (draft.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QString text = draft.toString();
    if (text.trimmed().isEmpty())
        return std::nullopt;

    inbox->values.remove(draftKey);
    inbox->values.remove(draftDateKey);
    // The text is handed over even if the write fails: the user's words are not lost, at worst
    // they arrive a second time.
    AtomicFile::write(path, encode(*inbox));
    return text;
}
