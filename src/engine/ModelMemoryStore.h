#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// The user's custom instructions per provider and model, added to the system prompt when that
// model answers. The whole table lives in memory and is rewritten to one JSON file on every
// change. Main thread only.
class ModelMemoryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static constexpr int MaxCharacters = 2000; // user-perceived characters, not bytes

    // Reads `filePath` once, now. A missing, unreadable or undecodable file gives an empty table.
    explicit ModelMemoryStore(QString filePath = defaultPath(), QObject* parent = nullptr);

    static QString defaultPath(); // <documents>/Mirelo_ModelMemory.json
    static QString key(const QString& providerID, const QString& modelID);

    static ModelMemoryStore* shared();             // the installed store, created on first use otherwise
    static void install(ModelMemoryStore* store);  // not owned

    Q_INVOKABLE QString memory(const QString& providerID, const QString& modelID) const;
    Q_INVOKABLE bool hasMemory(const QString& providerID, const QString& modelID) const;
    // Trims the text and keeps its first MaxCharacters characters; an empty text removes the
    // pair. The table keeps the change even when the file cannot be written (false): the next
    // successful write carries it.
    Q_INVOKABLE bool setMemory(const QString& text, const QString& providerID, const QString& modelID);

    int revision() const { return m_revision; }

signals:
    void revisionChanged();

private:
    void load();
    bool persist();

    QString m_path;
    QHash<QString, QString> m_cache;
    int m_revision = 0;
    // The file on disk held something we could not read: it is moved aside, never overwritten.
    bool m_keepUnreadableFile = false;
};
