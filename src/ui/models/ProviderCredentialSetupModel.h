#pragma once

#include "EngineFollower.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ConnectProviderSheetModel;

// The key page of one provider: the draft key, the save that stores it, makes the provider the
// active one with Vidod Urara on and verifies it by fetching its model list, and the delete.
// The key is held only in `keyDraft`; it is handed to the engine and never read back.
//
// A save outlives the page: when the page closes mid-save the key is still stored, the haptic
// still plays and the sheet still hears of the connection; only this page's state is no longer
// written. A check that fails (the provider refused the key, or could not be reached) keeps the
// key stored but is reported on the page as an error, and the sheet stays on the page.
class ProviderCredentialSetupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString providerID READ providerID WRITE setProviderID NOTIFY providerIDChanged)
    // The sheet the page was opened from; told of a successful save even after the page closed.
    Q_PROPERTY(ConnectProviderSheetModel* sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(QString keyDraft READ keyDraft WRITE setKeyDraft NOTIFY keyDraftChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY statusChanged)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY statusChanged)
    Q_PROPERTY(bool confirmClear READ confirmClear WRITE setConfirmClear NOTIFY confirmClearChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY providerChanged)
    Q_PROPERTY(QString providerDescription READ providerDescription NOTIFY providerIDChanged)
    Q_PROPERTY(QString keyURL READ keyURL NOTIFY providerIDChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY providerChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY providerChanged)

public:
    explicit ProviderCredentialSetupModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);
    QString providerID() const { return m_providerID; }
    void setProviderID(const QString& id);
    ConnectProviderSheetModel* sheet() const;
    void setSheet(ConnectProviderSheetModel* sheet);
    QString keyDraft() const { return m_keyDraft; }
    void setKeyDraft(const QString& draft);
    bool isSaving() const { return m_isSaving; }
    QString statusMessage() const { return m_statusMessage; }
    bool hasStatus() const { return !m_statusMessage.isEmpty(); }
    bool statusIsError() const { return m_statusIsError; }
    bool confirmClear() const { return m_confirmClear; }
    void setConfirmClear(bool value);

    QString displayName() const;
    QString providerDescription() const;
    QString keyURL() const; // empty without a key page
    bool isConnected() const;
    bool canSave() const;
    QString saveTitle() const; // "Update and Verify" when connected, else "Save and Verify"

    // Trims the draft and, when anything is left, stores and verifies it.
    Q_INVOKABLE void save();
    // "Delete Key": removes the stored key (its result is not read), empties the draft and the
    // result line.
    Q_INVOKABLE void deleteKey();

signals:
    void engineChanged();
    void providerIDChanged();
    void sheetChanged();
    void keyDraftChanged();
    void isSavingChanged();
    void statusChanged();
    void confirmClearChanged();
    void providerChanged();
    void canSaveChanged();
    void connected();

private:
    void setSaving(bool saving);
    void setStatus(const QString& message, bool isError);

    EngineFollower m_engine;
    QString m_providerID;
    QPointer<QObject> m_sheet;
    QString m_keyDraft;
    bool m_isSaving = false;
    QString m_statusMessage;
    bool m_statusIsError = false;
    bool m_confirmClear = false;
};
