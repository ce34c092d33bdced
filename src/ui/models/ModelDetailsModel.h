#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AgentEngine;
class LLMProvider;

// The read-only page about one model of one provider: names, the raw id, whether it can run now
// and five capability answers asked of the provider afresh on every read. In QML the provider is
// found by id among the engine's available providers.
class ModelDetailsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY inputsChanged)
    Q_PROPERTY(QString providerID READ providerID WRITE setProviderID NOTIFY inputsChanged)
    Q_PROPERTY(QString modelID MEMBER m_modelID NOTIFY inputsChanged)
    Q_PROPERTY(bool isReady MEMBER m_isReady NOTIFY inputsChanged)
    Q_PROPERTY(bool needsKey MEMBER m_needsKey NOTIFY inputsChanged)

    Q_PROPERTY(QString modelName READ modelName NOTIFY inputsChanged)
    Q_PROPERTY(QString providerName READ providerName NOTIFY inputsChanged)
    Q_PROPERTY(QString providerRowValue READ providerRowValue NOTIFY inputsChanged)
    Q_PROPERTY(QString availability READ availability NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList capabilityRows READ capabilityRows NOTIFY inputsChanged)
    Q_PROPERTY(bool showsKeyNote READ showsKeyNote NOTIFY inputsChanged)

public:
    struct CapabilityRow {
        QString title;
        bool supported = false;
        friend bool operator==(const CapabilityRow&, const CapabilityRow&) = default;
    };

    explicit ModelDetailsModel(QObject* parent = nullptr);

    // For callers holding the provider itself; replaces any engine look-up.
    void setProvider(std::shared_ptr<const LLMProvider> provider);

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);
    QString providerID() const;
    void setProviderID(const QString& providerID);
    void setModelID(const QString& modelID);
    void setFlags(bool isReady, bool needsKey);

    QString modelName() const;
    // The brand's friendly name, under the model name.
    QString providerName() const;
    // The "Provider" row: the brand's company, else its friendly name.
    QString providerRowValue() const;
    // "API key required" before "Ready": the custom endpoint without a key is both.
    QString availability() const;
    QList<CapabilityRow> capabilities() const;
    QVariantList capabilityRows() const;
    bool showsKeyNote() const { return m_needsKey; }

signals:
    void inputsChanged();

private:
    std::shared_ptr<const LLMProvider> provider() const;

    QPointer<AgentEngine> m_engine;
    QString m_providerID;
    std::shared_ptr<const LLMProvider> m_provider;
    QString m_modelID;
    bool m_isReady = false;
    bool m_needsKey = false;
};
