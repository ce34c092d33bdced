#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

// The window's own state that outlives a restart (the chat draft), kept apart from the user's
// settings because it changes on every keystroke. Main thread only.
//
// The base class holds the values in memory and is what tests install; JsonSceneStateStore
// writes them to a file.
class SceneStateStore : public QObject {
    Q_OBJECT
public:
    explicit SceneStateStore(QObject* parent = nullptr);
    ~SceneStateStore() override;

    static SceneStateStore* shared();            // the installed store (an in-memory one if none was)
    static void install(SceneStateStore* store); // not owned

    QString string(const QString& key) const; // "" when absent or not a text
    void setString(const QString& key, const QString& value);

    // Writes pending changes now (at quit); does nothing when nothing changed.
    void flush();
    bool isWritePending() const { return m_dirty; }

signals:
    void changed(const QString& key);

protected:
    void replaceAll(const QVariantMap& values); // loading: no change signals
    virtual void schedulePersist() {}
    virtual void persist(const QVariantMap& snapshot);

private:
    QVariantMap m_values;
    bool m_dirty = false;
};

// One JSON file in the XDG state folder, mode 0600, replaced atomically `delayMs` after the
// last change and at destruction. A file that does not decode is moved aside, never overwritten.
class JsonSceneStateStore final : public SceneStateStore {
    Q_OBJECT
public:
    static constexpr int defaultDelayMs = 500;

    explicit JsonSceneStateStore(QString filePath, int delayMs = defaultDelayMs, QObject* parent = nullptr);
    ~JsonSceneStateStore() override;
    static QString defaultPath(); // <state>/scene-state.json

    QString filePath() const { return m_path; }
    QString lastWriteError() const { return m_lastWriteError; }
    int writeCount() const { return m_writes; }

protected:
    void schedulePersist() override;
    void persist(const QVariantMap& snapshot) override;

private:
    QString m_path;
    QTimer m_timer;
    QString m_lastWriteError;
    int m_writes = 0;
};
