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
    // stays an integer across a restart. fromJson fails (nullopt) on anything it cannot read.
    static QByteArray toJson(const QVariantMap& values);
    static std::optional<QVariantMap> fromJson(const QByteArray& bytes);

signals:
    void changed(const QString& key);

protected:
    // Called with the lock released after each change, with a snapshot of every value.
    virtual void persist(const QVariantMap& snapshot);
    // Replaces every value without announcing changes (used when loading).
    void replaceAll(const QVariantMap& values);

private:
    mutable QMutex m_mutex;
    QVariantMap m_values;
};

// The Linux store: one JSON file, rewritten atomically (mode 0600) on every change.
// A file that cannot be read is moved aside and the store starts empty.
class JsonPreferenceStore final : public PreferenceStore {
    Q_OBJECT
public:
    explicit JsonPreferenceStore(QString filePath, QObject* parent = nullptr);
    static QString defaultPath(); // <config>/preferences.json

    QString filePath() const { return m_path; }
    QString lastWriteError() const;
    QString movedAsidePath() const { return m_movedAside; }

protected:
    void persist(const QVariantMap& snapshot) override;

private:
    QString m_path;
    QString m_movedAside;
    mutable QMutex m_writeMutex;
    QString m_lastWriteError;
};
