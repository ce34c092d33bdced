#include "platform/ShareDraftInbox.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>

QString ShareDraftInbox::filePath() { return QDir(AppPaths::config()).filePath(QStringLiteral("share-inbox.json")); }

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

    std::optional<QVariantMap> values = PreferenceStore::fromJson(bytes);
    if (!values)
        return std::nullopt;
    const QVariant draft = values->value(draftKey);
    if (draft.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QString text = draft.toString();
    if (text.trimmed().isEmpty())
        return std::nullopt;

    values->remove(draftKey);
    values->remove(draftDateKey);
    // The text is handed over even if the write fails: the user's words are not lost, at worst
    // they arrive a second time.
    AtomicFile::write(path, PreferenceStore::toJson(*values));
    return text;
}
