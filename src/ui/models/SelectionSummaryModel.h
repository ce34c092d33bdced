#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AgentEngine;

// The picker's first row: what the next request will use. With Vidod Urara on, its profile and
// how many providers it may use; off, the chosen model, its provider and that provider's key
// state. Recomputed whenever the engine publishes a change; reads only.
class SelectionSummaryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)

    Q_PROPERTY(bool smartRouting READ smartRouting NOTIFY summaryChanged)
    Q_PROPERTY(QString title READ title NOTIFY summaryChanged)
    Q_PROPERTY(QString secondaryLine READ secondaryLine NOTIFY summaryChanged)
    Q_PROPERTY(QString connectionLabel READ connectionLabel NOTIFY summaryChanged)
    Q_PROPERTY(bool connectionOk READ connectionOk NOTIFY summaryChanged)
    Q_PROPERTY(QString providerID READ providerID NOTIFY summaryChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY summaryChanged)

public:
    struct Summary {
        bool smartRouting = false;
        QString title;
        QString secondaryLine;
        QString connectionLabel;
        bool connectionOk = false; // drawn in the success colour, else secondary
        QString providerID;        // the stored active provider id, whose logo and key state show
        QString accessibleName;

        friend bool operator==(const Summary&, const Summary&) = default;
    };

    explicit SelectionSummaryModel(QObject* parent = nullptr);
    explicit SelectionSummaryModel(AgentEngine* engine, QObject* parent = nullptr);

    static Summary compute(AgentEngine& engine);
    // "Balanced", "Fast", "Budget", "Best", "Coding", "Private" for a stored profile text.
    static QString profileShortName(const QString& storedStrategy);

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);

    const Summary& summary() const { return m_summary; }
    bool smartRouting() const { return m_summary.smartRouting; }
    QString title() const { return m_summary.title; }
    QString secondaryLine() const { return m_summary.secondaryLine; }
    QString connectionLabel() const { return m_summary.connectionLabel; }
    bool connectionOk() const { return m_summary.connectionOk; }
    QString providerID() const { return m_summary.providerID; }
    QString accessibleName() const { return m_summary.accessibleName; }

signals:
    void engineChanged();
    void summaryChanged();

private:
    void refresh();

    QPointer<AgentEngine> m_engine;
    QList<QMetaObject::Connection> m_connections;
    Summary m_summary;
};
