#pragma once

#include "engine/AgentEngine.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

// The settings window's own state for one presentation: the selected section, the legal
// document shown over the window and whether the model picker is. Pages never present a sheet:
// they ask the window through `openDocument` and `requestModelPicker`.
//
// Each showing refreshes the engine's live model lists once, quietly; closing the window stops
// that walk before its next provider, so a closed window starts no more requests.
class SettingsWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(QString legalSheet READ legalSheet NOTIFY legalSheetChanged)
    Q_PROPERTY(bool showModelPicker READ showModelPicker NOTIFY showModelPickerChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
public:
    explicit SettingsWindowModel(QObject* parent = nullptr);
    ~SettingsWindowModel() override;

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);

    // A section raw value; "general" at every presentation.
    QString selection() const { return m_selection; }
    // A legal document raw value, or empty while no document is shown.
    QString legalSheet() const { return m_legalSheet; }
    bool showModelPicker() const { return m_showModelPicker; }
    bool isRefreshing() const { return m_refreshing; }

    // The window came on screen: a fresh presentation at General with no sheet, and one refresh.
    Q_INVOKABLE void shown();
    // The window went away: the refresh walk stops before its next provider.
    Q_INVOKABLE void closed();

    // The sidebar's choice; a text that names no section changes nothing.
    Q_INVOKABLE void select(const QString& section);
    // A page asks for a legal document by raw value; an unknown one is ignored.
    Q_INVOKABLE void openDocument(const QString& document);
    Q_INVOKABLE void closeDocument();
    Q_INVOKABLE void requestModelPicker();
    Q_INVOKABLE void closeModelPicker();

signals:
    void engineChanged();
    void selectionChanged();
    void legalSheetChanged();
    void showModelPickerChanged();
    void isRefreshingChanged();

private:
    void setSelection(const QString& section);
    void setLegalSheet(const QString& document);
    void setShowModelPicker(bool show);
    void setRefreshing(bool refreshing);
    void startRefresh();
    static QCoro::Task<void> refreshWhileShown(QPointer<SettingsWindowModel> window, QPointer<AgentEngine> engine,
                                               quint64 generation);

    QPointer<AgentEngine> m_engine;
    QString m_selection;
    QString m_legalSheet;
    bool m_showModelPicker = false;
    bool m_showing = false;
    bool m_refreshing = false;
    // Moves on at every showing and closing; a walk that sees it move stops.
    quint64 m_showingGeneration = 0;
};
