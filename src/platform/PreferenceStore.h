#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The user-defaults store: typed values keyed by text. Values keep their type (bool, integer,
// double, string, bytes, list, map); a typed read of a value of another type answers "absent",
// which is how "a stored value that is not a Bool" is told apart from false.
//
// Integers are held as qint64. Lists and maps hold the same value types, nested.
// Thread-safe; the change signal is emitted on the thread that made the change.
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    explicit PreferenceStore(QObject* parent = nullptr);

    static PreferenceStore* shared();               // the installed store (an in-memory one if none was)
    static void install(PreferenceStore* store);    // not owned

    QVariant value(const QString& key) const;       // invalid QVariant when absent
    bool contains(const QString& key) const;
    QStringList keys() const;

    // Stores a value. Accepts bool, any integer type, double, QString, QByteArray, QVariantList,
    // QStringList and QVariantMap (nested lists and maps included). Anything else is refused.
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> intValue(const QString& key) const;
    // A stored integer also reads as a double (a user-defaults number is both).
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> bytesValue(const QString& key) const;
    std::optional<QVariantList> listValue(const QString& key) const;
    std::optional<QVariantMap> mapValue(const QString& key) const;
    // A list whose every element is a string; absent when any element is not.
    std::optional<QStringList> stringListValue(const QString& key) const;

    // Values normalised to the store's types, or an invalid QVariant when not storable.
    static QVariant normalized(const QVariant& value);

    // The file form of a set of values, and back. Each value carries its type tag, so an integer
    // stays an integer across a restart. fromJson fails (nullopt) only when the file as a whole
    // cannot be read (not JSON, another format, no values); a value that does not decode (an
    // unknown tag, "12x" as an integer, bytes that are not base64) is left out alone, and its key
    // is added to `dropped` when given.
    static QByteArray toJson(const QVariantMap& values);
    static std::optional<QVariantMap> fromJson(const QByteArray& bytes, QStringList* dropped = nullptr);

    // What reading the stored values lost when the store was made; nothing for a store that read
    // no file, or read all of it.
    struct LoadLoss {
        bool wholeFile = false;  // the file could not be read at all: every value is gone
        QStringList droppedKeys; // values that did not decode, each left out alone
        QString keptAsidePath;   // the file as it was, beside itself; empty when none was kept
    };
    const LoadLoss& loadLoss() const { return m_loadLoss; }
    // Whether a value stored under `key` may have been lost: it did not decode, or the whole file
    // did not. Such a key reads as absent, which must not be taken for "never set".
    bool lostValueOf(const QString& key) const { return m_loadLoss.wholeFile || m_loadLoss.droppedKeys.contains(key); }

signals:
    void changed(const QString& key);

protected:
    // Called with the lock released after each change, with a snapshot of every value.
    virtual void persist(const QVariantMap& snapshot);
    // Replaces every value without announcing changes (used when loading).
    void replaceAll(const QVariantMap& values);
    // Set once while loading, before the store is shared; read-only afterwards.
    void setLoadLoss(LoadLoss loss) { m_loadLoss = std::move(loss); }

private:
    mutable QMutex m_mutex;
    QVariantMap m_values;
    LoadLoss m_loadLoss;
};

// The Linux store: one JSON file, rewritten atomically (mode 0600) on every change.
// A file that cannot be read at all is moved aside and the store starts empty. A file with values
// that do not decode loads the rest: a copy of it as it was is kept aside, so each dropped value
// stays with its key, and the file is written again without them. loadLoss() says which.
class JsonPreferenceStore final : public PreferenceStore {
    Q_OBJECT
public:
    explicit JsonPreferenceStore(QString filePath, QObject* parent = nullptr);
    static QString defaultPath(); // <config>/preferences.json

    QString filePath() const { return m_path; }
    QString lastWriteError() const;
    // Where a file that could not be read at all was moved; empty otherwise.
    QString movedAsidePath() const { return loadLoss().wholeFile ? loadLoss().keptAsidePath : QString(); }

protected:
    void persist(const QVariantMap& snapshot) override;

private:
    QString m_path;
    mutable QMutex m_writeMutex;
    QString m_lastWriteError;
};
