#pragma once

#include "ui/models/RecentModel.h"
#include "ui/models/RecentModelList.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class PreferenceStore;
class QJSEngine;
class QQmlEngine;

// The last models the user chose by hand, newest first, for the quick model menu and the
// picker's "Recent" section. Read from the preferences once, at creation; rewritten whole after
// every record. Main thread only.
//
// Stored form under "modelRecents.v1": a list of maps {"p": provider id, "m": model id}.
class ModelRecentsStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(RecentModelList* recent READ recentModel CONSTANT)
public:
    static inline const QString key = QStringLiteral("modelRecents.v1");
    static constexpr int limit = 8;

    // Reads the stored list from `preferences` (PreferenceStore::shared() when null).
    explicit ModelRecentsStore(PreferenceStore* preferences = nullptr, QObject* parent = nullptr);

    static ModelRecentsStore* shared();             // the installed store, created on first use otherwise
    static void install(ModelRecentsStore* store);  // not owned

    const QList<RecentModel>& recent() const { return m_list.entries(); }
    RecentModelList* recentModel() { return &m_list; }

    // Moves the pair to the front (adding it when new), keeps the first 8, publishes, and writes
    // the whole list, even when nothing moved.
    Q_INVOKABLE void record(const QString& providerID, const QString& modelID);

signals:
    void recentChanged();

private:
    // A stored list with any element that is not a map of strings reads as empty; a map lacking
    // "p" or "m" is skipped. No limit and no de-duplication on reading.
    void reload();

    PreferenceStore* m_preferences;
    RecentModelList m_list;
};

// QML sees the shared store as the singleton ModelRecentsStore.
struct ModelRecentsStoreForeign {
    Q_GADGET
    QML_FOREIGN(ModelRecentsStore)
    QML_SINGLETON
    QML_NAMED_ELEMENT(ModelRecentsStore)
public:
    static ModelRecentsStore* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};
