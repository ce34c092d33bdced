/*
 * Checks what the composer's menus show and what a choice in them changes: the model chip, the
 * quick model lists, the quick choices and the attach menu. Each test builds its menus with
 * makeMenus(), sets the scene through the engine, the keys and the recents, then reads the menus
 * or makes a choice and looks at the settings, haptics and composer signals that follow. The four
 * aliases name one fixture class and serve only to group the tests. The chip and the lists follow
 * the engine's settings at once, while the quick routes keep their state until rebuildQuickMenu().
 */
#include "ComposerMenusFixture.h"

#include "chat/ModelDisplayName.h"
#include "ui/composer/QuickModelChoiceModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using Kind = ComposerMenus::AttachEntry::Kind;
using ComposerChip = ComposerMenusFixture;
using QuickModelLists = ComposerMenusFixture;
using QuickChoices = ComposerMenusFixture;
using AttachMenu = ComposerMenusFixture;

const QString dot = QStringLiteral(" \u00b7 ");

TEST_F(ComposerChip, TextsOverTheStoredSettings)
{
    // With smart routing on, the title names the strategy and the chip is ready, even with no key
    // for the active provider. An older stored name such as "Code Mode" still reads as Coding, and
    // an unknown one leaves plain "Smart". With it off, the title names the model. In the last row
    // the unknown provider id stays in the label, but the model shown is claude-sonnet-4-6 and not
    // the stored gpt-4o.
    const struct {
        const char* name;
        bool smart;
        QString strategy;
        QString activeID;
        // The display name given to the apple-pcc provider for this row. Its title is shortened to
        // "Private Cloud" when the name holds those words in any case; other names go through
        // ModelDisplayName.
        QString pccName;
        QString activeModel;
        bool connected; // a key stored for the active id
        QString title, subtitle, label, value;
        bool ready;
    } cases[] = {
        {"strategy on", true, "privateFirst", "openai", "Apple Private Cloud", "", false,
         "Smart" + dot + "Private", "", "OpenAI, Smart" + dot + "Private", "Smart" + dot + "Private", true},
        {"an older stored strategy name", true, "Code Mode", "openai", "Apple Private Cloud", "", true,
         "Smart" + dot + "Coding", "", "OpenAI, Smart" + dot + "Coding", "Smart" + dot + "Coding", true},
        {"an unknown stored strategy", true, "turbo", "openai", "Apple Private Cloud", "", true,
         "Smart", "", "OpenAI, Smart", "Smart", true},
        {"private cloud in any case, a reasoning level", false, "privateFirst", "apple-pcc", "Apple PRIVATE cloud Compute",
         "high", false, "Private Cloud", "high", "Apple PRIVATE cloud Compute, reasoning high",
         ModelDisplayName::friendly("high") + ", high", true},
        {"a private cloud name without the words", false, "balanced", "apple-pcc", "Apple Remote Reasoning Service",
         "low", false, ModelDisplayName::shortFriendly("Apple Remote Reasoning Service"), "low",
         "Apple Remote Reasoning Service, reasoning low", ModelDisplayName::friendly("low") + ", low", true},
        {"a manual model, connected", false, "balanced", "openai", "Apple Private Cloud", "gpt-4o", true,
         ModelDisplayName::friendly("gpt-4o"), "", "OpenAI, gpt-4o", "gpt-4o", true},
        {"a manual model, no key", false, "balanced", "openai", "Apple Private Cloud", "gpt-4o", false,
         ModelDisplayName::friendly("gpt-4o"), "", "OpenAI, gpt-4o", "gpt-4o, setup required", false},
        {"a stored id naming no provider", false, "balanced", "retired", "Apple Private Cloud", "gpt-4o", false,
         ModelDisplayName::friendly("claude-sonnet-4-6"), "", "retired, claude-sonnet-4-6",
         "claude-sonnet-4-6, setup required", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The models of apple-pcc are the reasoning levels themselves, so choosing "high" as the
        // active model is what produces the subtitle and the "reasoning high" label.
        ComposerMenus& chip = makeMenus({provider("openai", "OpenAI", {"gpt-4o", "gpt-4o-mini"}),
                                         provider("apple-pcc", c.pccName, {"high", "low"}, "low")});
        if (c.connected)
            storeKey(c.activeID);
        engine->setRoutingStrategyRaw(c.strategy);
        engine->setActiveProviderID(c.activeID);
        engine->setActiveModelID(c.activeModel);
        engine->setSmartRoutingEnabled(c.smart);
        EXPECT_EQ(chip.modelControlTitle(), c.title);
        EXPECT_EQ(chip.chipSubtitle(), c.subtitle);
        // The suffix must be absent, not an empty string, when the chip has no subtitle.
        EXPECT_EQ(chip.reasoningSuffix().has_value(), !c.subtitle.isEmpty());
        EXPECT_EQ(chip.modelAccessibilityLabel(), c.label);
        EXPECT_EQ(chip.modelAccessibilityValue(), c.value);
        EXPECT_EQ(chip.modelReady(), c.ready);
        // Reads the same title by name through the meta-object, the way QML reaches it.
        EXPECT_EQ(chip.property("modelControlTitle").toString(), c.title);
    }
}

TEST_F(ComposerChip, FallbackProviderServesTitleToolsAndModels)
{
    // The only offered provider has no tool support, so a true answer below cannot have come from
    // it.
    ComposerMenus& chip = makeMenus({provider("openai", "OpenAI", {"gpt-4o"}, "gpt-4o", false)});
    engine->setActiveProviderID(QStringLiteral("retired"));
    EXPECT_TRUE(chip.toolsSupported()); // the Anthropic defaults, not the only offered provider
    const QList<QuickModelChoice> models = chip.activeProviderQuickModels();
    ASSERT_FALSE(models.isEmpty());
    EXPECT_EQ(models.first(), (QuickModelChoice{"anthropic", "claude-sonnet-4-6", true}));
    chip.rebuildQuickMenu();
    EXPECT_EQ(chip.activeProviderTitle(), QStringLiteral("Claude"));
}

TEST_F(ComposerChip, CompactBranchAndPaddings)
{
    // The chip is compact only when landscape and smart routing come together. Either of them
    // alone already removes the subtitle, but a manual model keeps the narrow padding of 4 and 0
    // in landscape. Smart routing widens it to 10 and 6, or 8 and 6 when compact.
    const struct {
        bool landscape, smart;
        bool compact;
        QString subtitle;
        double horizontal, vertical;
    } cases[] = {
        {false, false, false, "high", 4, 0},
        {true, false, false, "", 4, 0},
        {false, true, false, "", 10, 6},
        {true, true, true, "", 8, 6},
    };
    ComposerMenus& chip = makeMenus({provider("apple-pcc", "Private Cloud", {"high"})});
    engine->setActiveProviderID(QStringLiteral("apple-pcc"));
    // Attached after the provider is set, so only the changes made in the loop are counted.
    QSignalSpy changed(&chip, &ComposerMenus::changed);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "landscape " << c.landscape << " smart " << c.smart);
        chip.setIsLandscape(c.landscape);
        engine->setSmartRoutingEnabled(c.smart);
        EXPECT_EQ(chip.chipCompact(), c.compact);
        EXPECT_EQ(chip.chipSubtitle(), c.subtitle);
        EXPECT_EQ(chip.chipHorizontalPadding(), c.horizontal);
        EXPECT_EQ(chip.chipVerticalPadding(), c.vertical);
    }
    // Rows two, three and four each alter a setting, which makes three signals the least, even if
    // the two changes of row three were reported as one.
    EXPECT_GE(changed.count(), 3);
}

TEST_F(QuickModelLists, RecentsKeepTheFiveNewestUsableInStoreOrder)
{
    ComposerMenus& lists = makeMenus({provider("openai", "OpenAI"), provider("deepseek", "DeepSeek"),
                                      provider("groq", "Groq"), provider("mistral", "Mistral"),
                                      provider("custom", "Custom"), provider("apple-ondevice", "On device")});
    // Only these three get a key. Mistral and custom are offered without one, so their recents are
    // left out; the on-device provider needs none and stays.
    storeKey(QStringLiteral("openai"));
    storeKey(QStringLiteral("deepseek"));
    storeKey(QStringLiteral("groq"));
    // Newest first once recorded: the list reads top to bottom.
    const QList<std::pair<QString, QString>> newestFirst = {
        {"openai", "a"}, {"gone", "b"}, {"deepseek", "c"}, {"mistral", "d"},
        {"groq", "e"},   {"custom", "f"}, {"apple-ondevice", "g"}, {"openai", "h"},
    };
    // Each record() puts its entry at the front, so the list is recorded from its end to leave "a"
    // as the newest.
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        recents->record(it->first, it->second);
    // The store itself keeps all eight; the filtering by provider and the limit of five belong to
    // the menu's list.
    ASSERT_EQ(recents->recent().size(), 8);

    engine->setActiveProviderID(QStringLiteral("groq"));
    engine->setActiveModelID(QStringLiteral("e"));
    // Of a to h, b falls out because "gone" is not offered, and d and f because their providers
    // have no key. That leaves exactly five, still in the store's order.
    const QList<QuickModelChoice> expected = {
        {"openai", "a", false}, {"deepseek", "c", false}, {"groq", "e", false},
        {"apple-ondevice", "g", false}, {"openai", "h", false},
    };
    // "e" is not among groq's models, so the selected model is groq's default: nothing is checked.
    EXPECT_EQ(lists.quickRecentModels(), expected);

    engine->setActiveProviderID(QStringLiteral("openai"));
    engine->setActiveModelID(QStringLiteral("openai-model"));
    recents->record(QStringLiteral("openai"), QStringLiteral("openai-model"));
    QList<QuickModelChoice> manual = lists.quickRecentModels();
    // The new entry makes six usable ones: openai-model, a, c, e, g and h. The limit of five then
    // drops h, the oldest, so g becomes the last.
    ASSERT_EQ(manual.size(), 5);
    EXPECT_EQ(manual.first(), (QuickModelChoice{"openai", "openai-model", true}));
    EXPECT_EQ(manual.last(), (QuickModelChoice{"apple-ondevice", "g", false}));

    engine->setSmartRoutingEnabled(true);
    // With smart routing on no row is checked, although the stored provider and model still match
    // the first one.
    for (const QuickModelChoice& choice : lists.quickRecentModels())
        EXPECT_FALSE(choice.isSelected) << choice.id().toStdString();
}

TEST_F(QuickModelLists, ProviderModelsHeadedByTheSelectedOne)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QStringLiteral("m%1").arg(i));
    // Both providers offer the same ten models, more than the list shows. They differ in the
    // default: m0 is in the list, zeta is not.
    ComposerMenus& lists = makeMenus({provider("openai", "OpenAI", ten, "m0"),
                                      provider("deepseek", "DeepSeek", ten, "zeta")});
    engine->setActiveProviderID(QStringLiteral("openai"));
    engine->setActiveModelID(QStringLiteral("m3"));
    // Turns the list into plain model ids, with a star after the selected one, so order and
    // selection are compared together.
    const auto ids = [&lists] {
        QStringList out;
        for (const QuickModelChoice& choice : lists.activeProviderQuickModels())
            out.append(choice.modelID + (choice.isSelected ? "*" : ""));
        return out;
    };
    // Six entries at most: the selected m3 moves to the front, the others follow in the provider's
    // order, and m3 is not repeated in its old place.
    EXPECT_EQ(ids(), (QStringList{"m3*", "m0", "m1", "m2", "m4", "m5"}));

    // The default model is not in the provider's list: it still heads the section.
    engine->setActiveProviderID(QStringLiteral("deepseek"));
    engine->setActiveModelID(QString());
    EXPECT_EQ(ids(), (QStringList{"zeta*", "m0", "m1", "m2", "m3", "m4"}));
    // A choice's id joins the provider and the model with "::", so equal model names of two
    // providers stay apart.
    EXPECT_EQ(lists.activeProviderQuickModels().first().id(), QStringLiteral("deepseek::zeta"));

    engine->setSmartRoutingEnabled(true);
    // Smart routing takes away the mark but not the order: the stored model still heads the list.
    EXPECT_EQ(ids(), (QStringList{"zeta", "m0", "m1", "m2", "m3", "m4"}));
}

TEST_F(QuickModelLists, MenuSnapshotRoutesAndRows)
{
    ComposerMenus& lists = makeMenus({provider("openai", "OpenAI", {"gpt-4o", "gpt-4o-mini"})});
    storeKey(QStringLiteral("openai"));
    engine->setActiveProviderID(QStringLiteral("openai"));
    recents->record(QStringLiteral("openai"), QStringLiteral("gpt-4o-mini"));
    engine->setRoutingStrategyRaw(QStringLiteral("privateFirst"));

    // Each call also checks that the six routes and their order stay the same, then returns the
    // values, not the titles, of the checked ones.
    const auto checkedRoutes = [&lists] {
        QStringList titles, checked;
        for (const QVariant& route : lists.quickRoutes()) {
            titles.append(route.toMap().value("title").toString());
            if (route.toMap().value("checked").toBool())
                checked.append(route.toMap().value("value").toString());
        }
        EXPECT_EQ(titles, (QStringList{"Balanced", "Fast", "Budget", "Best", "Coding", "Private"}));
        return checked;
    };
    lists.rebuildQuickMenu();
    // The stored strategy is privateFirst, but it is not shown as checked while smart routing is
    // off.
    EXPECT_EQ(checkedRoutes(), QStringList());
    engine->setSmartRoutingEnabled(true);
    EXPECT_EQ(checkedRoutes(), QStringList()) << "a snapshot until the menu is rebuilt";
    lists.rebuildQuickMenu();
    EXPECT_EQ(checkedRoutes(), QStringList{"privateFirst"});

    QuickModelChoiceModel* rows = lists.providerChoices();
    // Watches the model until the end of the test and aborts the run if the model breaks the rules
    // Qt sets for item models.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(rows->rowCount(), 2);
    const QModelIndex first = rows->index(0);
    EXPECT_EQ(rows->data(first, QuickModelChoiceModel::ChoiceIDRole).toString(), QStringLiteral("openai::gpt-4o"));
    EXPECT_EQ(rows->data(first, QuickModelChoiceModel::FriendlyNameRole).toString(),
              ModelDisplayName::friendly("gpt-4o"));
    // The rows were built while smart routing was on, so not even the provider's first model is
    // marked as selected.
    EXPECT_FALSE(rows->data(first, QuickModelChoiceModel::IsSelectedRole).toBool());
    // The single entry is gpt-4o-mini, recorded before the first rebuild.
    EXPECT_EQ(lists.recentChoices()->rowCount(), 1);
    EXPECT_EQ(lists.activeProviderTitle(), QStringLiteral("OpenAI"));
}

TEST_F(QuickChoices, StrategyTurnsVidodUraraOn)
{
    ComposerMenus& choices = makeMenus({provider("openai", "OpenAI")});
    QSignalSpy picker(composer.get(), &ChatCommandComposer::modelPickerRequested);
    // One call has to do all that is checked below: store the strategy, switch smart routing on
    // and give one selection haptic, without asking for the model picker.
    choices.selectQuickRoute(QStringLiteral("coding"));
    EXPECT_EQ(prefs.stringValue(AgentEngine::Keys::routingStrategy).value_or(QString()), QStringLiteral("coding"));
    EXPECT_TRUE(engine->smartRoutingEnabled());
    EXPECT_EQ(composer->modelHapticTick(), 1);
    EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Selection, 1.0}}));
    EXPECT_EQ(picker.count(), 0);
}

TEST_F(QuickChoices, ModelsByProviderReadiness)
{
    // There are three outcomes. A ready provider is selected, an offered one without its key leads
    // to the picker, and one no longer offered does nothing. The custom provider is selected here
    // without a key, although the recents list leaves it out in the same situation.
    const struct {
        const char* name;
        QString provider;
        bool selects;
        bool asksForPicker;
    } cases[] = {
        {"connected", "openai", true, false},
        {"an apple provider needs no key", "apple-ondevice", true, false},
        {"the custom endpoint counts as ready", "custom", true, false},
        {"needs a key", "mistral", false, true},
        {"no longer offered", "gone", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComposerMenus& choices = makeMenus({provider("openai", "OpenAI"), provider("mistral", "Mistral"),
                                            provider("custom", "Custom"), provider("apple-ondevice", "On device")});
        storeKey(QStringLiteral("openai"));
        recents->record(QStringLiteral("openai"), QStringLiteral("openai-model"));
        // Starts from smart routing on and a different model, so that a selection and an untouched
        // setting can be told apart in every row.
        engine->setSmartRoutingEnabled(true);
        engine->setActiveProviderID(QStringLiteral("openai"));
        engine->setActiveModelID(QStringLiteral("openai-model"));
        const QList<RecentModel> recentsBefore = recents->recent();
        QSignalSpy picker(composer.get(), &ChatCommandComposer::modelPickerRequested);

        // None of the providers lists "picked", yet the checks below expect it to be stored: the
        // choice is written as given and is not compared with the provider's models.
        choices.selectQuickModel(c.provider, QStringLiteral("picked"));
        // In the rows that do not select, routing, provider, model, recents and haptics must all
        // stay as they were; only the picker count separates a missing key from a provider that is
        // gone.
        if (c.selects) {
            EXPECT_FALSE(engine->smartRoutingEnabled());
            EXPECT_EQ(prefs.stringValue(AgentEngine::Keys::activeProviderID).value_or(QString()), c.provider);
            EXPECT_EQ(prefs.stringValue(AgentEngine::Keys::activeModelID).value_or(QString()), QStringLiteral("picked"));
            // The choice must also become the newest recent, ahead of the openai-model entry
            // recorded above.
            EXPECT_EQ(recents->recent().first(), (RecentModel{c.provider, "picked"}));
            EXPECT_EQ(composer->modelHapticTick(), 1);
            EXPECT_EQ(haptics.count(Haptics::Pattern::Selection), 1);
        } else {
            EXPECT_TRUE(engine->smartRoutingEnabled());
            EXPECT_EQ(engine->activeProviderID(), QStringLiteral("openai"));
            EXPECT_EQ(engine->activeModelID(), QStringLiteral("openai-model"));
            EXPECT_EQ(recents->recent(), recentsBefore);
            EXPECT_EQ(composer->modelHapticTick(), 0);
            EXPECT_TRUE(haptics.events().isEmpty());
        }
        EXPECT_EQ(picker.count(), c.asksForPicker ? 1 : 0);
    }
}

TEST_F(QuickChoices, BrowseAllPlaysBeforeOpeningThePicker)
{
    ComposerMenus& choices = makeMenus({provider("openai", "OpenAI")});
    // Starts at -1 so that a signal that never came differs from one that came before any haptic,
    // which would leave 0.
    qsizetype playedBeforeSignal = -1;
    QObject::connect(composer.get(), &ChatCommandComposer::modelPickerRequested,
                     [&] { playedBeforeSignal = haptics.count(Haptics::Pattern::Selection); });
    choices.browseAllModels();
    EXPECT_EQ(playedBeforeSignal, 1);
    EXPECT_EQ(composer->modelHapticTick(), 1);
}

TEST_F(AttachMenu, EntriesFollowVidodUraraAndTools)
{
    ComposerMenus& menu = makeMenus({provider("openai", "OpenAI", {"gpt-4o"}, "gpt-4o", true),
                                     provider("plain", "Plain", {"p1"}, "p1", false)});
    engine->setActiveProviderID(QStringLiteral("openai"));
    // The part shown for each model that supports tools. The Tools entry is fourth, which the
    // checks on index 3 below rely on.
    const QList<ComposerMenus::AttachEntry> base = {
        {Kind::Action, "Photo Library", "photo.on.rectangle", false, "photo"},
        {Kind::Action, "Choose File", "doc", false, "file"},
        {Kind::Divider, {}, {}, false, {}},
        {Kind::Toggle, "Tools", "wrench.and.screwdriver", true, {}},
    };
    EXPECT_EQ(menu.attachEntries(), base);
    EXPECT_EQ(menu.toolsAccessibilityValue(), QStringLiteral("Tools on"));
    engine->setToolsEnabled(false);
    EXPECT_FALSE(menu.attachEntries().at(3).checked);
    EXPECT_EQ(menu.toolsAccessibilityValue(), QStringLiteral("Tools off"));

    engine->setSmartRoutingEnabled(true);
    engine->setRoutingStrategyRaw(QStringLiteral("Budget Mode"));
    const QList<ComposerMenus::AttachEntry> on = menu.attachEntries();
    // Smart routing appends a heading and six strategies to the four base entries, 11 in all.
    ASSERT_EQ(on.size(), 11);
    EXPECT_EQ(on.at(4), (ComposerMenus::AttachEntry{Kind::Section, "Vidod Urara", {}, false, {}}));
    // The first strategy is plain "Smart" with no addition; the rest add their name after the dot.
    // The stored older name "Budget Mode" must check the entry whose value is lowestCost.
    QStringList titles, checked;
    for (qsizetype i = 5; i < on.size(); ++i) {
        EXPECT_EQ(on.at(i).kind, Kind::Strategy);
        titles.append(on.at(i).title);
        if (on.at(i).checked)
            checked.append(on.at(i).value);
    }
    EXPECT_EQ(titles, (QStringList{"Smart", "Smart" + dot + "Fast", "Smart" + dot + "Budget", "Smart" + dot + "Best",
                                   "Smart" + dot + "Coding", "Smart" + dot + "Private"}));
    EXPECT_EQ(checked, QStringList{"lowestCost"});

    // A model without tools: the inert line and "Tools unavailable", whatever the switch holds.
    engine->setSmartRoutingEnabled(false);
    engine->setActiveProviderID(QStringLiteral("plain"));
    // Both values of the stored switch must give the same unchecked line, so the model's lack of
    // tools outranks the setting.
    for (bool stored : {true, false}) {
        engine->setToolsEnabled(stored);
        EXPECT_EQ(menu.attachEntries().at(3),
                  (ComposerMenus::AttachEntry{Kind::Label, "Tools unavailable for this model", "wrench.and.screwdriver",
                                              false, {}}));
        EXPECT_EQ(menu.toolsAccessibilityValue(), QStringLiteral("Tools unavailable"));
    }
    EXPECT_EQ(menu.attachMenu().size(), 4);
    // attachMenu() gives the same entries as maps, with the kind written as a lower-case word
    // instead of the enum.
    EXPECT_EQ(menu.attachMenu().at(3).toMap().value("kind").toString(), QStringLiteral("label"));
}

TEST_F(AttachMenu, ChoicesWriteOnlyTheirSetting)
{
    ComposerMenus& menu = makeMenus({provider("openai", "OpenAI")});
    engine->setActiveProviderID(QStringLiteral("openai"));
    engine->setSmartRoutingEnabled(true);
    menu.setToolsEnabled(false);
    // The fallback is true, so this fails unless false was really written to the preferences.
    EXPECT_FALSE(prefs.boolValue(AgentEngine::Keys::toolsEnabled).value_or(true));
    menu.chooseStrategy(QStringLiteral("highestQuality"));
    EXPECT_EQ(prefs.stringValue(AgentEngine::Keys::routingStrategy).value_or(QString()), QStringLiteral("highestQuality"));
    menu.chooseStrategy(QStringLiteral("highestQuality")); // the checked one again: the same value
    EXPECT_EQ(engine->routingStrategyRaw(), QStringLiteral("highestQuality"));
    EXPECT_TRUE(engine->smartRoutingEnabled());
    engine->setSmartRoutingEnabled(false);
    // With smart routing off, a chosen strategy must leave it off, unlike selectQuickRoute(),
    // which turns it on.
    menu.chooseStrategy(QStringLiteral("coding"));
    EXPECT_FALSE(engine->smartRoutingEnabled()) << "the attach menu never switches Vidod Urara";
    EXPECT_TRUE(haptics.events().isEmpty());
    // The two ticks are added, so a single zero shows that neither counter moved during these
    // choices.
    EXPECT_EQ(composer->modelHapticTick() + composer->attachHapticTick(), 0);
}

TEST_F(AttachMenu, EachAttachItemPlaysOnceBeforeItsSignal)
{
    ComposerMenus& menu = makeMenus({provider("openai", "OpenAI")});
    // Each list notes how many haptics had been played when its signal arrived, across both kinds
    // of item.
    QList<qsizetype> playedAtPhoto, playedAtFile;
    QObject::connect(composer.get(), &ChatCommandComposer::attachPhotoRequested, [&] { playedAtPhoto.append(haptics.events().size()); });
    QObject::connect(composer.get(), &ChatCommandComposer::attachFileRequested, [&] { playedAtFile.append(haptics.events().size()); });
    menu.attachPhoto();
    menu.attachFile();
    menu.attachPhoto();
    // The calls are photo, file, photo. With one haptic before each signal, the photos see 1 and 3
    // and the file sees 2; a haptic played after its signal would give 0 and 2 for the photos.
    EXPECT_EQ(playedAtPhoto, (QList<qsizetype>{1, 3}));
    EXPECT_EQ(playedAtFile, (QList<qsizetype>{2}));
    EXPECT_EQ(haptics.count(Haptics::Pattern::Selection), 3);
    EXPECT_EQ(composer->attachHapticTick(), 3);
    // Attach items move only their own counter, so the model chip's tick stays at zero.
    EXPECT_EQ(composer->modelHapticTick(), 0);
}
}
