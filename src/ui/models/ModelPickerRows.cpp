/*
 * Builds the picker's model rows and exposes them to views by role. A row is a snapshot: make()
 * gathers the title, capabilities, selection and memory mark once, and data() only reads the
 * stored fields. A change in the engine or the memory store therefore shows only after new entries
 * are made and put in the list.
 */
#include "ui/models/ModelPickerRows.h"

#include "chat/ModelDisplayName.h"
#include "engine/AgentEngine.h"
#include "engine/ModelMemoryStore.h"
#include "ui/models/ModelCatalogPresentation.h"

QString pickerFriendlyName(const QString& modelID)
{
    static QHash<QString, QString> names;
    const auto found = names.constFind(modelID);
    if (found != names.constEnd())
        return found.value();
    return names.insert(modelID, ModelDisplayName::friendly(modelID)).value();
}

bool ModelPickerRowEntry::isSelected(AgentEngine& engine, const QString& providerID, const QString& modelID,
                                     bool needsKey)
{
    // While smart routing is on no row is marked, even the one whose provider and model both match
    // the engine's.
    return !needsKey && !engine.smartRoutingEnabled() && engine.activeProviderID() == providerID
        && engine.selectedModel() == modelID;
}

ModelPickerRowEntry ModelPickerRowEntry::make(AgentEngine& engine, const LLMProvider& provider, const QString& modelID,
                                              bool needsKey, bool isReady)
{
    const QString providerID = provider.id();
    ModelPickerRowEntry row;
    row.modelID = modelID;
    row.title = pickerFriendlyName(modelID);
    // A provider waiting for its key still gets the real description and badges, so the user can
    // see what a key would open up.
    if (isReady || needsKey) {
        const ModelCapabilities caps = provider.capabilities(modelID);
        row.description = ModelCatalogPresentation::shortDescription(providerID, modelID, caps);
        for (ModelCapability badge : ModelCatalogPresentation::badges(providerID, modelID, caps))
            row.badges.append(rawValue(badge));
    } else {
        row.description = QStringLiteral("Unavailable on this device");
    }
    row.selected = isSelected(engine, providerID, modelID, needsKey);
    // The two flags are independent: with needsKey and isReady both true, the row has its badges
    // but is subdued, is not selected, and its hint is "Opens provider setup".
    row.subdued = needsKey || !isReady;
    row.showsMemory = ModelMemoryStore::shared()->hasMemory(providerID, modelID);
    row.needsKey = needsKey;
    row.hint = needsKey ? QStringLiteral("Opens provider setup")
             : isReady  ? QStringLiteral("Selects this model")
                        : QString();
    return row;
}

QVariant ModelPickerRowList::data(const QModelIndex& index, int role) const
{
    // The list is flat, so an index with a parent is refused as well as one out of range; itemAt()
    // is reached only with a valid row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ModelPickerRowEntry& row = itemAt(index.row());
    switch (role) {
    case ModelIDRole: return row.modelID;
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case DescriptionRole: return row.description;
    case BadgesRole: return row.badges;
    case SelectedRole: return row.selected;
    case SubduedRole: return row.subdued;
    case ShowsMemoryRole: return row.showsMemory;
    case NeedsKeyRole: return row.needsKey;
    case HintRole: return row.hint;
    default: return {};
    }
}

QHash<int, QByteArray> ModelPickerRowList::roleNames() const
{
    // Qt::DisplayRole is answered by data() but has no name here; QML reads the same text as
    // "title".
    return {{ModelIDRole, "modelID"},       {TitleRole, "title"},       {DescriptionRole, "description"},
            {BadgesRole, "badges"},         {SelectedRole, "selected"}, {SubduedRole, "subdued"},
            {ShowsMemoryRole, "showsMemory"}, {NeedsKeyRole, "needsKey"}, {HintRole, "hint"}};
}
