#pragma once

#include "EngineFollower.h"
#include "engine/AgentEngine.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

class OpenAICompatibleProvider;

// "Providers & API Keys": a row per provider that takes a key, at most one of them open on its
// key editor, drafts per provider id that are never filled from storage, and the custom
// endpoint's two settings and its own row. Keys go to the engine and are never read back.
class ProviderManagementModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QStringList providerIDs READ providerIDs NOTIFY rowsChanged)
    Q_PROPERTY(QString expandedKeyID READ expandedKeyID NOTIFY rowsChanged)
    Q_PROPERTY(QString keyError READ keyError NOTIFY keyErrorChanged)
    Q_PROPERTY(bool hasKeyError READ hasKeyError NOTIFY keyErrorChanged)
    Q_PROPERTY(QString customBaseURL READ customBaseURL WRITE setCustomBaseURL NOTIFY customChanged)
    Q_PROPERTY(QString customModel READ customModel WRITE setCustomModel NOTIFY customChanged)
    // An example address shown in the empty base URL field; never stored, never used.
    Q_PROPERTY(QString customBaseURLPlaceholder READ customBaseURLPlaceholder CONSTANT)
    Q_PROPERTY(QString customFooter READ customFooter NOTIFY customChanged)
    // The note under the base URL field while its text is not an address a request can go to;
    // empty otherwise (also while the field is empty: not set is not a mistake).
    Q_PROPERTY(QString customBaseURLProblem READ customBaseURLProblem NOTIFY customChanged)
    // Bumped whenever a row's values may differ; views re-read `row(id)` on it.
    Q_PROPERTY(int revision READ revision NOTIFY rowsChanged)
    // Bumped whenever a draft changes; views re-read `draft(id)` and `canSave(id)` on it.
    Q_PROPERTY(int draftRevision READ draftRevision NOTIFY draftsChanged)

public:
    static inline const QString customID = QStringLiteral("custom");

    explicit ProviderManagementModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);
    // The first section's rows: the engine's connectable providers, in its order.
    QStringList providerIDs() const;
    QString expandedKeyID() const { return m_expandedKeyID; }
    QString keyError() const { return m_keyError; }
    bool hasKeyError() const { return !m_keyError.isEmpty(); }
    QString customBaseURL() const;
    void setCustomBaseURL(const QString& value);
    QString customModel() const;
    void setCustomModel(const QString& value);
    static QString customBaseURLPlaceholder() { return AgentEngine::defaultCustomBaseURL(); }
    QString customFooter() const; // "Currently " + the stored base URL, or "not set"
    QString customBaseURLProblem() const;
    int revision() const { return m_revision; }
    int draftRevision() const { return m_draftRevision; }

    // The value that stands for the custom endpoint in its row.
    std::shared_ptr<OpenAICompatibleProvider> customProvider() const;

    // providerID, title, subtitle, isConnected, hasProblem (the custom endpoint's address cannot be
    // used), canClear (a key is stored), isExpanded, accessibleName.
    Q_INVOKABLE QVariantMap row(const QString& providerID) const;
    Q_INVOKABLE void toggle(const QString& providerID);
    Q_INVOKABLE QString draft(const QString& providerID) const { return m_drafts.value(providerID); }
    Q_INVOKABLE void setDraft(const QString& providerID, const QString& text);
    Q_INVOKABLE bool canSave(const QString& providerID) const;
    // "Save" and Return: commits a non-blank draft, as typed.
    Q_INVOKABLE void submit(const QString& providerID);
    // "Clear": deletes the stored key (its result is not read), empties the draft, closes.
    Q_INVOKABLE void clearKey(const QString& providerID);
    Q_INVOKABLE void dismissError();
    // The page came on screen: every provider's model list is refreshed once.
    Q_INVOKABLE void appeared();

signals:
    void engineChanged();
    void rowsChanged();
    void keyErrorChanged();
    void customChanged();
    void draftsChanged();

private:
    void commitKey(const QString& providerID);
    void setExpanded(const QString& providerID);
    void touch();

    EngineFollower m_engine;
    QHash<QString, QString> m_drafts;
    QString m_expandedKeyID;
    QString m_keyError;
    int m_revision = 0;
    int m_draftRevision = 0;
};
