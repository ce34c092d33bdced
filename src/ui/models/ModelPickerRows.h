#pragma once

#include "ui/models/KeyedListModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AgentEngine;
class LLMProvider;

// ModelDisplayName::friendly, remembered per id for the life of the process: the picker asks for
// the name of every listed model on every change, and the name is a pure function of the id.
// Main thread only.
QString pickerFriendlyName(const QString& modelID);

// One model row of the picker or of the provider models page, as drawn.
struct ModelPickerRowEntry {
    QString modelID;
    QString title;       // the friendly model name
    QString description;
    QStringList badges;  // ModelCapability raw values
    bool selected = false;
    bool subdued = false;
    bool showsMemory = false;
    bool needsKey = false; // the context menu offers "Add API key"
    QString hint;          // the spoken hint; empty: none

    QString key() const { return modelID; }
    friend bool operator==(const ModelPickerRowEntry&, const ModelPickerRowEntry&) = default;

    // The selection mark belongs to the active provider's selected model, chosen by hand, and
    // never to a provider still waiting for its key.
    static bool isSelected(AgentEngine& engine, const QString& providerID, const QString& modelID, bool needsKey);
    // A picker row: a provider that is neither ready nor waiting for a key can only be shown as
    // unavailable, without badges.
    static ModelPickerRowEntry make(AgentEngine& engine, const LLMProvider& provider, const QString& modelID,
                                    bool needsKey, bool isReady);
};

// The rows of one section, changed row by row.
class ModelPickerRowList : public KeyedListModel<ModelPickerRowEntry> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        ModelIDRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        BadgesRole,
        SelectedRole,
        SubduedRole,
        ShowsMemoryRole,
        NeedsKeyRole,
        HintRole,
    };

    explicit ModelPickerRowList(QObject* parent = nullptr) : KeyedListModel(parent) {}

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
