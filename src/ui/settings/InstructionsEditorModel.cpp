/*
 * Edits the instruction text kept for one provider and model pair. When the page appears, the
 * engine's current pair is remembered and its stored text becomes the draft; edits go through the
 * cap into the draft, and saving writes it back before the engine's prompt is rebuilt. While the
 * page is shown, the pair getters answer with the remembered pair rather than the engine's, so a
 * save cannot land under another model. The shown flag decides which of the two applies, so it
 * must change in step with loading and saving.
 */
#include "ui/settings/InstructionsEditorModel.h"

#include "chat/GraphemeText.h"
#include "chat/LLMProvider.h"
#include "chat/ModelDisplayName.h"
#include "engine/AgentEngine.h"
#include "engine/ModelMemoryStore.h"
#include "platform/Haptics.h"

#include <algorithm>

InstructionsEditorModel::InstructionsEditorModel(QObject* parent)
    : InstructionsEditorModel(nullptr, ModelMemoryStore::shared(), parent)
{
}

InstructionsEditorModel::InstructionsEditorModel(AgentEngine* engine, ModelMemoryStore* store, QObject* parent)
    : QObject(parent), m_store(store)
{
    // The store can change without this editor, and the Clear button depends on what it holds.
    if (store)
        connect(store, &ModelMemoryStore::revisionChanged, this, &InstructionsEditorModel::refreshShowsClear);
    setEngine(engine);
}

InstructionsEditorModel::~InstructionsEditorModel()
{
    // After disappeared() the flag is false, so a page that closed normally is not saved a second
    // time.
    if (m_shown)
        save();
}

void InstructionsEditorModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    // The old engine must stop driving this editor, or its model changes would still trigger
    // loads.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine)
        connect(engine, &AgentEngine::selectedModelChanged, this, &InstructionsEditorModel::onEnginePairChanged);
    emit pairChanged();
    refreshShowsClear();
}

QString InstructionsEditorModel::providerID() const
{
    if (m_shown)
        return m_loadedProvider;
    return m_engine ? m_engine->activeProviderID() : QString();
}

QString InstructionsEditorModel::modelID() const
{
    if (m_shown)
        return m_loadedModel;
    return m_engine ? m_engine->selectedModel() : QString();
}

QString InstructionsEditorModel::modelName() const
{
    return ModelDisplayName::friendly(modelID());
}

QString InstructionsEditorModel::shortModelName() const
{
    return ModelDisplayName::shortFriendly(modelID());
}

QString InstructionsEditorModel::providerCaption() const
{
    if (!m_engine)
        return {};
    return m_engine->activeProvider()->displayName() + QStringLiteral(" \u00B7 system prompt");
}

QString InstructionsEditorModel::counterText() const
{
    return QStringLiteral("%1/%2").arg(GraphemeText::length(m_draft)).arg(MaxCharacters);
}

bool InstructionsEditorModel::counterWarning() const
{
    // The limit itself does not warn: 1900 characters are fine, 1901 warn.
    return GraphemeText::length(m_draft) > WarningAbove;
}

bool InstructionsEditorModel::showsClear() const
{
    return m_showsClear;
}

void InstructionsEditorModel::setDraft(const QString& text)
{
    if (GraphemeText::length(text) <= MaxCharacters) {
        setDraftValue(text);
        return;
    }
    const QString cut = GraphemeText::left(text, MaxCharacters);
    if (cut == m_draft) {
        // The draft itself is unchanged (typing or pasting at the cap), but the editor holds the
        // longer text it offered: it is told again, so it shows no more than is kept.
        emit draftChanged();
        return;
    }
    setDraftValue(cut);
}

// Positions are UTF-16 offsets while the cap counts characters through GraphemeText. With simple
// letters, a 1998-letter draft and 5 pasted at its end give a cursor of 2003, a prefix of 1998 and
// room for 2, so the result is 2000 to 2003. One letter typed at offset 5 of a full draft gives 5
// to 6.
std::optional<std::pair<qsizetype, qsizetype>> InstructionsEditorModel::overflow(const QString& before,
                                                                                const QString& after, qsizetype cursor)
{
    if (cursor < 0 || cursor > after.size() || GraphemeText::length(after) <= MaxCharacters)
        return std::nullopt;
    // What follows the caret was there before; what precedes the insertion too.
    const qsizetype suffix = std::min(after.size() - cursor, before.size());
    // Leaving out the suffix keeps the two matched parts of the old text from overlapping when
    // letters repeat.
    const qsizetype prefixLimit = std::min(cursor, before.size() - suffix);
    qsizetype prefix = 0;
    while (prefix < prefixLimit && before[prefix] == after[prefix])
        ++prefix;
    const QString inserted = after.mid(prefix, cursor - prefix);
    const qsizetype room = MaxCharacters - GraphemeText::length(after.left(prefix) + after.mid(cursor));
    if (inserted.isEmpty() || room < 0)
        return std::nullopt;
    const qsizetype kept = GraphemeText::left(inserted, room).size();
    if (kept == inserted.size())
        return std::nullopt;
    return std::pair{prefix + kept, cursor};
}

QVariantList InstructionsEditorModel::overflowOf(const QString& text, int cursor) const
{
    const auto range = overflow(m_draft, text, cursor);
    if (!range)
        return {};
    return {range->first, range->second};
}

void InstructionsEditorModel::setDraftValue(const QString& text)
{
    // Stopping on equal text keeps an editor bound to the draft from setting off an endless round
    // of change signals.
    if (m_draft == text)
        return;
    m_draft = text;
    emit draftChanged();
    refreshShowsClear();
}

void InstructionsEditorModel::appeared()
{
    // The flag goes first, so that everything signalled during load() already sees the remembered
    // pair.
    m_shown = true;
    load();
}

void InstructionsEditorModel::disappeared()
{
    if (!m_shown)
        return;
    // Saving must come before the flag drops, because afterwards providerID() and modelID() follow
    // the engine, which may have moved on.
    save();
    m_shown = false;
    emit pairChanged();
}

void InstructionsEditorModel::load()
{
    // The pair is set before the draft, since setting the draft already looks up the store under
    // this pair.
    m_loadedProvider = m_engine ? m_engine->activeProviderID() : QString();
    m_loadedModel = m_engine ? m_engine->selectedModel() : QString();
    // The stored text is already within the cap; it is shown as stored.
    setDraftValue(m_store ? m_store->memory(m_loadedProvider, m_loadedModel) : QString());
    emit pairChanged();
    // Needed even after setDraftValue(), which returns early when both pairs have the same text
    // although only one may be stored.
    refreshShowsClear();
}

void InstructionsEditorModel::onEnginePairChanged()
{
    if (!m_shown || !m_engine) {
        emit pairChanged();
        refreshShowsClear();
        return;
    }
    if (m_engine->activeProviderID() == m_loadedProvider && m_engine->selectedModel() == m_loadedModel) {
        emit pairChanged(); // the provider's name can change without the pair
        return;
    }
    // What was typed belongs to the pair it was loaded for; the prompt is rewritten on the next
    // save, for the pair then shown.
    if (m_store)
        m_store->setMemory(m_draft, m_loadedProvider, m_loadedModel);
    load();
}

void InstructionsEditorModel::save()
{
    if (!m_engine || !m_store)
        return;
    const QString provider = providerID();
    const QString model = modelID();
    // The text is stored before the prompt is rebuilt, because the engine reads the store when it
    // builds the prompt.
    m_store->setMemory(m_draft, provider, model); // a failed write keeps the text in memory
    bool tools = false;
    // Tools count only when they are switched on and the provider supports them for this very
    // model.
    if (m_engine->toolsEnabled())
        tools = m_engine->activeProvider()->capabilities(model).supportsTools;
    m_engine->ensureSystemPrompt(tools, provider, model);
    refreshShowsClear();
}

void InstructionsEditorModel::saveTapped()
{
    save();
    Haptics::shared()->perform(Haptics::Pattern::Generic);
}

void InstructionsEditorModel::clear()
{
    setDraftValue(QString());
    save();
}

void InstructionsEditorModel::refreshShowsClear()
{
    // A stored text is enough to offer Clear, even with an empty draft; a draft of only spaces and
    // line breaks is not.
    const bool shows = (m_store && m_store->hasMemory(providerID(), modelID()))
                       || !GraphemeText::trimmedWhitespaceAndNewlines(m_draft).isEmpty();
    if (shows == m_showsClear)
        return;
    m_showsClear = shows;
    emit showsClearChanged();
}
