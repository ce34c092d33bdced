/*
 * Counts manual provider picks per kind of prompt and turns them into routing preferences, next to
 * a set of banned models and three toggles. recordOverride() and preferredProvider() derive the
 * key in the same way, from the analyzed task and the prompt's topic words, so picks steer later
 * prompts with that key once a provider has two. rules() lists what is in force, and removeRule()
 * uses a rule's kind to undo the matching part. Changes are written to the preference store at
 * once, and picks, bans and removals are also tallied in RoutingObservationStore.
 */
#include "routing/RoutingPreferenceStore.h"

#include "chat/ModelDisplayName.h"
#include "chat/ProviderBrand.h"
#include "platform/PreferenceStore.h"
#include "routing/ProcessInstance.h"
#include "routing/RequestAnalyzer.h"
#include "routing/RoutingObservationStore.h"
#include "routing/StoredValues.h"

#include <QStringList>
#include <algorithm>

namespace {
PreferenceStore& defaults() { return *PreferenceStore::shared(); }

RoutingTask taskOf(const QString& prompt)
{
    // Only the prompt is filled in, so images, tools and policy cannot affect the key, and
    // recording and lookup work from the same input.
    RoutingInput input;
    input.prompt = prompt;
    return RequestAnalyzer::analyze(input).primaryTask;
}

// Task names of earlier versions, replaced when their counts are migrated.
constexpr std::pair<const char*, const char*> legacyTaskNames[] = {
    {"planning", "deepReasoning"},
    {"bulkUpdates", "coding"},
    {"quickFix", "casualChat"},
};

QString migratedKey(QString key)
{
    // Only the first piece decides, and it is compared whole: "planning|swift" becomes
    // "deepReasoning|swift", while "coding|swift" stays as it is.
    const QStringList pieces = key.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return key;
    for (const auto& [legacy, current] : legacyTaskNames) {
        if (pieces.first() == QLatin1String(legacy))
            return key.replace(QLatin1String(legacy), QLatin1String(current));
    }
    return key;
}

// The model part of a banned key: what follows the first "|", or the whole key when the bar
// does not have text on both sides.
QString modelPart(const QString& key)
{
    // Splits at the first bar only, so "p|m|x" gives "m|x", while "|m" and "p|" come back whole.
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    if (bar > 0 && bar < key.size() - 1)
        return key.mid(bar + 1);
    return key;
}
}

RoutingPreferenceStore::RoutingPreferenceStore(QObject* parent) : QObject(parent)
{
    m_keepContinuity = defaults().boolValue(continuityKey).value_or(true);
    m_preferFastShort = defaults().boolValue(fastShortKey).value_or(false);
    m_learningEnabled = defaults().boolValue(learningEnabledKey).value_or(true);
    // This may also write: when only legacy counts are stored, they are migrated and saved here.
    reload();
}

RoutingPreferenceStore* RoutingPreferenceStore::shared() { return ProcessInstance<RoutingPreferenceStore>::shared(); }
void RoutingPreferenceStore::install(RoutingPreferenceStore* store) { ProcessInstance<RoutingPreferenceStore>::install(store); }

bool RoutingPreferenceStore::continuityPreferred() { return defaults().boolValue(continuityKey).value_or(true); }

void RoutingPreferenceStore::reload()
{
    // Current counts win; the legacy ones are then not even read.
    if (auto current = StoredValues::nestedCounts(defaults(), countsKey)) {
        m_providerCounts = *current;
    } else if (auto legacy = StoredValues::nestedCounts(defaults(), legacyCountsKey)) {
        // Entries are met in key order; when two legacy keys land on one new key, the later one
        // replaces the earlier (counts are not added).
        QMap<QString, Counts> migrated;
        for (auto it = legacy->begin(); it != legacy->end(); ++it)
            migrated.insert(migratedKey(it.key()), it.value());
        m_providerCounts = migrated;
        // Saves the result under countsKey, so that later loads can take the first branch. The
        // legacy entry itself stays in the store.
        persist();
    } else {
        m_providerCounts.clear();
    }
    const QStringList avoided = defaults().stringListValue(avoidedKey).value_or(QStringList());
    m_avoidedModels = QSet<QString>(avoided.begin(), avoided.end());
}

void RoutingPreferenceStore::persist()
{
    defaults().setValue(countsKey, StoredValues::toVariant(m_providerCounts));
    emit changed();
}

void RoutingPreferenceStore::persistAvoided()
{
    QStringList keys(m_avoidedModels.begin(), m_avoidedModels.end());
    // Sorted because a QSet has no fixed order; the same bans are thus stored as the same list.
    keys.sort();
    defaults().setValue(avoidedKey, keys);
    emit changed();
}

void RoutingPreferenceStore::setKeepContinuityDuringFollowUps(bool on)
{
    // The toggle setters signal before they write, unlike persist(), so a directly connected
    // listener should use the getter: the store still holds the old value.
    m_keepContinuity = on;
    emit changed();
    defaults().setValue(continuityKey, on);
}

void RoutingPreferenceStore::setPreferFasterForShortQuestions(bool on)
{
    m_preferFastShort = on;
    emit changed();
    defaults().setValue(fastShortKey, on);
}

void RoutingPreferenceStore::setLearningEnabled(bool on)
{
    m_learningEnabled = on;
    emit changed();
    defaults().setValue(learningEnabledKey, on);
}

QString RoutingPreferenceStore::preferenceKey(const QString& taskRawValue, const QString& prompt)
{
    const QString text = prompt.toLower();
    const auto containsAny = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.contains(QLatin1String(w)); });
    };
    // Searches for substrings of the lowercased prompt, and the first matching group ends the
    // search. With the task "coding", "Translate this Swift code" gives "coding|swift", although
    // the other two groups match as well.
    if (containsAny({"swift", "xcode", "ios"}))
        return taskRawValue + QStringLiteral("|swift");
    if (containsAny({"translate", "translation"}))
        return taskRawValue + QStringLiteral("|translate");
    if (containsAny({"code", "debug", "compile"}))
        return taskRawValue + QStringLiteral("|code");
    return taskRawValue;
}

std::optional<std::pair<QString, qint64>> RoutingPreferenceStore::topProvider(const Counts& counts)
{
    // Walks the providers in id order; among equal counts the first one met wins.
    std::optional<std::pair<QString, qint64>> top;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (!top || it.value() > top->second)
            top = std::make_pair(it.key(), it.value());
    }
    return top;
}

std::optional<RoutingPreferenceStore::Preference> RoutingPreferenceStore::preferredProvider(const QString& prompt) const
{
    const RoutingTask task = taskOf(prompt);
    // The key must match exactly: picks counted under "coding|swift" do not help a prompt whose
    // key is plain "coding", nor the other way round.
    const auto counts = m_providerCounts.constFind(preferenceKey(rawValue(task), prompt));
    if (counts == m_providerCounts.cend())
        return std::nullopt;
    const auto top = topProvider(*counts);
    // With {a: 1, b: 1} nothing is suggested; one more pick of b gives {a: 1, b: 2}, and b is
    // preferred.
    if (!top || top->second < 2)
        return std::nullopt;
    return Preference{top->first, QStringLiteral("You usually prefer ") + ProviderBrand::friendlyNameForID(top->first)
                                      + QStringLiteral(" for ") + userLabel(task).toLower()};
}

void RoutingPreferenceStore::recordOverride(const QString& prompt, const QString& providerID)
{
    // With learning off, the pick reaches neither the counts nor the tally of created preferences.
    if (!m_learningEnabled)
        return;
    const QString key = preferenceKey(rawValue(taskOf(prompt)), prompt);
    // Both lookups insert on demand, so the first pick for a key goes from 0 to 1.
    m_providerCounts[key][providerID] += 1;
    persist();
    RoutingObservationStore::shared()->recordPreferenceCreated();
}

void RoutingPreferenceStore::avoidModel(const QString& providerID, const QString& modelID)
{
    // Not gated by the learning toggle. Banning a model again leaves the set unchanged but is
    // still written and tallied.
    m_avoidedModels.insert(providerID + QLatin1Char('|') + modelID);
    persistAvoided();
    RoutingObservationStore::shared()->recordPreferenceCreated();
}

// Built afresh on each call in a fixed order: toggles, bans by key, then preferences by key. The
// ids come from the keys, so a rule keeps its id while the state is unchanged.
QList<RoutingPreferenceStore::LearnedRule> RoutingPreferenceStore::rules() const
{
    QList<LearnedRule> rules;
    if (m_keepContinuity) {
        rules.append({QStringLiteral("continuity"), QStringLiteral("Keep the current model during follow-ups"),
                      QStringLiteral("When the current route still meets hard requirements, Vidod Urara prefers it."),
                      LearnedRule::Continuity{}});
    }
    if (m_preferFastShort) {
        rules.append({QStringLiteral("fast-short"), QStringLiteral("Prefer faster models for short questions"),
                      QStringLiteral("Short casual prompts get a speed bonus when scoring."), LearnedRule::FastShort{}});
    }
    QStringList avoided(m_avoidedModels.begin(), m_avoidedModels.end());
    avoided.sort();
    for (const QString& key : avoided) {
        rules.append({QStringLiteral("avoid-") + key,
                      QStringLiteral("Avoid ") + ModelDisplayName::friendly(modelPart(key)) + QStringLiteral(" automatically"),
                      QStringLiteral("Won\u2019t be chosen by Vidod Urara unless no alternative remains eligible."),
                      LearnedRule::AvoidedModel{key}});
    }
    for (auto it = m_providerCounts.begin(); it != m_providerCounts.end(); ++it) {
        const auto top = topProvider(it.value());
        // The same threshold as in preferredProvider(), so that the list shows the preferences
        // that steer routing; change both together.
        if (!top || top->second < 2)
            continue;
        const auto task = fromRawValue<RoutingTask>(it.key());
        const QString label = task ? userLabel(*task).toLower() : it.key();
        // The number shown is the leader's own count: {a: 4, b: 1} reports 4, not 5.
        rules.append({QStringLiteral("pref-") + it.key() + QLatin1Char('-') + top->first,
                      QStringLiteral("Prefer ") + ProviderBrand::friendlyNameForID(top->first) + QStringLiteral(" for ") + label,
                      QStringLiteral("Learned from ") + QString::number(top->second)
                          + QStringLiteral(" manual choices for similar tasks."),
                      LearnedRule::ProviderPreference{it.key(), top->first}});
    }
    return rules;
}

void RoutingPreferenceStore::removeRule(const LearnedRule& rule)
{
    if (const auto* preference = std::get_if<LearnedRule::ProviderPreference>(&rule.kind)) {
        const auto counts = m_providerCounts.find(preference->task);
        if (counts != m_providerCounts.end()) {
            // Forgets this provider only. With {a: 5, b: 3}, removing the rule for a leaves b at
            // 3, so the next rules() lists a preference for b.
            counts->remove(preference->providerID);
            if (counts->isEmpty())
                m_providerCounts.erase(counts);
        }
        persist();
    } else if (const auto* avoided = std::get_if<LearnedRule::AvoidedModel>(&rule.kind)) {
        m_avoidedModels.remove(avoided->key);
        persistAvoided();
    } else if (std::holds_alternative<LearnedRule::Continuity>(rule.kind)) {
        setKeepContinuityDuringFollowUps(false);
    } else {
        // FastShort is the one kind left here. A new kind needs its own branch above, or removing
        // it would switch off this toggle instead.
        setPreferFasterForShortQuestions(false);
    }
    RoutingObservationStore::shared()->recordPreferenceRemoved();
}

void RoutingPreferenceStore::resetAll()
{
    // Cleared before the setters run, because each setter signals and listeners would otherwise
    // still find the old counts and bans. persist() and persistAvoided() then store the empty
    // collections.
    m_providerCounts.clear();
    m_avoidedModels.clear();
    // These two values match the defaults the constructor uses for absent keys.
    setKeepContinuityDuringFollowUps(true);
    setPreferFasterForShortQuestions(false);
    persist();
    persistAvoided();
    // Tallied once, however many rules the reset dropped.
    RoutingObservationStore::shared()->recordPreferenceRemoved();
}
