/*
 * Exercises the instructions editor against a real AgentEngine and memory store, from typing to
 * the system prompt at the head of the engine's history. An editor works on the selected provider
 * and model: after appeared() its draft holds that pair's stored text, and typing changes only the
 * draft. Saving, clearing, leaving, destroying the editor or selecting another model brings the
 * store up to date. The tests then compare the store, the prompt and the haptics with what each
 * action should leave behind.
 */
#include "../../engine/EngineFixture.h"

#include "chat/LLMProvider.h"
#include "chat/ModelDisplayName.h"
#include "chat/providers/AnthropicProvider.h"
#include "platform/Haptics.h"
#include "ui/settings/InstructionsEditorModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

namespace {

const QString kProvider = QStringLiteral("anthropic");
const QString kFirst = QStringLiteral("claude-first");
const QString kSecond = QStringLiteral("claude-second");
const QString kNoTools = QStringLiteral("claude-basic"); // answers without tool support
const QString kMemoryHeading = QStringLiteral("## Persistent memory for this model");

// A provider whose models support tools except kNoTools, counting every capability lookup.
class InstructionsProvider final : public LLMProvider {
public:
    QString id() const override { return kProvider; }
    QString displayName() const override { return QStringLiteral("Anthropic Test"); }
    QStringList models() const override { return {kFirst, kSecond, kNoTools}; }
    QString defaultModel() const override { return kFirst; }
    ModelCapabilities capabilities(const QString& model) const override
    {
        // Counted in a const method, hence the mutable field; it lets a test tell whether an
        // action asked about the model at all.
        ++lookups;
        ModelCapabilities caps;
        caps.supportsTools = model != kNoTools;
        return caps;
    }
    QCoro::Task<LLMResponse> complete(QList<LLMMessage>, QList<ToolSpec>, QString) override { co_return LLMResponse{}; }
    QCoro::Task<LLMResponse> stream(QList<LLMMessage>, QList<ToolSpec>, QString, ActivityHandler, TextHandler) override
    {
        co_return LLMResponse{};
    }
    mutable int lookups = 0;
};

// A real engine over the platform fakes, its one provider above, the instructions store on a
// temporary folder (installed as the shared one, which the engine reads), recording haptics.
class InstructionsEditorTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Haptics::install(&haptics);
        // The factory captures a copy of the shared pointer, so the engine works with the very
        // object whose lookups the tests read, whatever strings the factory is called with.
        const auto shared = provider;
        engine = std::make_unique<AgentEngine>(nullptr, [shared](const QString&, const QString&) {
            return AgentEngine::ProviderList{shared};
        });
        // The condition never turns true, so this is a fixed wait and not a wait for a result.
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        engine->setActiveProviderID(kProvider);
        engine->setActiveModelID(kFirst);
    }
    void TearDown() override
    {
        Haptics::install(nullptr);
        // The engine goes while the store and the platform fakes still exist. The thread pool is
        // drained after that, so no background job is still running when the base class takes the
        // rest down.
        engine.reset();
        QThreadPool::globalInstance()->waitForDone();
        EngineFixture::TearDown();
    }

    // The prompt as the engine holds it: the first history entry, provided its role is system. An
    // empty history, another role or a missing content all come back as an empty string, so a
    // caller needs no check of its own.
    QString prompt() const
    {
        const auto& history = engine->history();
        return history.isEmpty() || history.first().role != QLatin1String("system") ? QString()
                                                                                    : history.first().content.value_or(QString());
    }
    // The prompt the engine builds with these tools and instructions.
    QString expectedPrompt(bool tools, const QString& instructions) const
    {
        // Stays empty when tools are off. Otherwise the names are sorted to give them a fixed
        // order, because the tests compare the whole prompt as one string.
        QStringList names;
        if (tools) {
            names = engine->enabledToolNames();
            names.sort();
        }
        QString text = AgentEngine::systemPrompt(names);
        // With no instructions the heading is left out as well, so an empty memory must give
        // exactly the plain prompt.
        if (!instructions.isEmpty())
            text += QStringLiteral("\n\n") + kMemoryHeading
                    + QStringLiteral("\nThe user asked you to remember the following across chats with this model. "
                                     "Honor it when relevant; do not invent extras.\n")
                    + instructions;
        return text;
    }

    std::shared_ptr<InstructionsProvider> provider = std::make_shared<InstructionsProvider>();
    RecordingHaptics haptics;
};

// The editor opened on the selected pair, with something typed.
std::unique_ptr<InstructionsEditorModel> openEditor(AgentEngine& engine, ModelMemoryStore& store)
{
    auto editor = std::make_unique<InstructionsEditorModel>(&engine, &store);
    editor->appeared();
    return editor;
}

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST_F(InstructionsEditorTest, TypingCapsAndCountsCharacters)
{
    // Four emoji held together by three zero-width joiners: one character on screen but 11 UTF-16
    // units, four surrogate pairs and three joiners. 2000 families are 22000 units and must still
    // count as 2000, so the cap cannot be a plain QString length.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    struct Case {
        const char* name;
        QString typed;
        QString draft;
        QString counter;
        bool warning;
        bool showsClear;
    };
    // The warning starts above 1900: 1900 characters do not show it, 1901 do. Blanks count towards
    // the length, two spaces, a newline and a space making 4, but they are not enough to offer
    // Clear. Text past 2000 is cut off at the end, so 2500 letters leave 2000.
    const Case cases[] = {
        {"nothing", QString(), QString(), "0/2000", false, false},
        {"one non-blank character", "x", "x", "1/2000", false, true},
        {"only blanks", "  \n ", "  \n ", "4/2000", false, false},
        {"a long paste", repeated("a", 2500), repeated("a", 2000), "2000/2000", true, true},
        {"1900", repeated("b", 1900), repeated("b", 1900), "1900/2000", false, true},
        {"1901", repeated("b", 1901), repeated("b", 1901), "1901/2000", true, true},
        {"2000 families", repeated(family, 2000), repeated(family, 2000), "2000/2000", true, true},
        {"a 2001st family", repeated(family, 2001), repeated(family, 2000), "2000/2000", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = openEditor(*engine, *memory);
        EXPECT_EQ(editor->draft(), QString());
        editor->setDraft(c.typed);
        EXPECT_EQ(editor->draft(), c.draft);
        EXPECT_EQ(editor->counterText(), c.counter);
        EXPECT_EQ(editor->counterWarning(), c.warning);
        EXPECT_EQ(editor->showsClear(), c.showsClear);
        // The next round opens a new editor on the same pair and expects an empty draft.
        // Destroying an editor that is still shown saves its text, so the text has to be cleared
        // first.
        editor->clear();
    }
}

// The editor offers its whole text and shows what comes back: every cut must be announced, also
// one that leaves the draft at the text it already held, or the editor keeps more than is saved.
TEST_F(InstructionsEditorTest, EveryCutAtTheCapIsAnnounced)
{
    const QString full = repeated("a", 2000);
    struct Case {
        const char* name;
        QString offered;
    };
    const Case cases[] = {
        {"typing one more", full + "b"},
        {"pasting at the cap", full + repeated("c", 51)},
        {"typing fast past the cap", full + repeated("d", 2051)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = openEditor(*engine, *memory);
        editor->setDraft(full);
        // Created once the draft is full, so the count covers the offered text alone.
        QSignalSpy changed(editor.get(), &InstructionsEditorModel::draftChanged);
        editor->setDraft(c.offered);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(editor->draft(), full);
        EXPECT_EQ(editor->counterText(), "2000/2000");
        editor->clear();
    }
}

// What a key or a paste at the caret adds beyond the cap is the part taken out again, counted
// in characters as the person sees them: the text around it is never touched.
TEST(InstructionsEditorOverflow, TakesOutOnlyWhatDoesNotFitOfTheInsertion)
{
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString full = repeated("a", 1000) + repeated("b", 1000);
    const QString almost = repeated("a", 995) + repeated("b", 1000);
    struct Case {
        const char* name;
        QString before;
        QString after;
        // The caret's place in `after`, right behind what was inserted. Between equal letters only
        // the caret tells which one is new, as when 1000 a's become 1001.
        qsizetype cursor;
        // The range to take out of `after`, as a start and an excluded end in UTF-16 units;
        // nullopt when everything fits.
        std::optional<std::pair<qsizetype, qsizetype>> expected;
    };
    // The excess comes off the tail of the insertion. In the paste with room for five, 1995
    // characters are there, ten arrive at position 995 and the caret ends at 1005. That makes
    // 2005, so the last five go, from 1000 to 1005. With families, 1998 letters leave room for
    // two, so the third one goes whole: 11 units, from 1022 to 1033.
    const Case cases[] = {
        {"within the cap", "ab", "axb", 2, std::nullopt},
        {"a key in the middle at the cap", full, repeated("a", 1000) + "z" + repeated("b", 1000), 1001,
         std::pair<qsizetype, qsizetype>{1000, 1001}},
        {"a key at the end at the cap", full, full + "z", 2001, std::pair<qsizetype, qsizetype>{2000, 2001}},
        {"a key doubling the letter before it", full, repeated("a", 1001) + repeated("b", 1000), 1001,
         std::pair<qsizetype, qsizetype>{1000, 1001}},
        {"a paste with room for five", almost, repeated("a", 995) + "0123456789" + repeated("b", 1000), 1005,
         std::pair<qsizetype, qsizetype>{1000, 1005}},
        {"a paste of families with room for two", repeated("a", 1998),
         repeated("a", 1000) + repeated(family, 3) + repeated("a", 998), 1000 + 3 * family.size(),
         std::pair<qsizetype, qsizetype>{1000 + 2 * family.size(), 1000 + 3 * family.size()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstructionsEditorModel::overflow(c.before, c.after, c.cursor), c.expected);
    }
}

TEST_F(InstructionsEditorTest, EveryWayOfSavingStoresAndRewritesThePrompt)
{
    // Save and Clear are what the person taps. Leave hides the page and Destroy deletes the editor
    // while it is still shown; both have to store the draft without being asked.
    enum class Action { Save, Clear, Leave, Destroy };
    struct Case {
        const char* name;
        QString before; // stored when the editor opens
        QString typed;
        Action action;
        QString stored; // empty: no entry
        QString draftAfter;
        int haptics;
    };
    // Blanks around the text are trimmed in the store but stay in the draft: "  hi  " is stored as
    // "hi". Text made only of blanks trims to nothing, so saving it over "old" removes the entry.
    const Case cases[] = {
        {"spaces around", "", "  hi  ", Action::Save, "hi", "  hi  ", 1},
        {"only blanks", "old", " \n  \n", Action::Save, "", " \n  \n", 1},
        {"clear", "old", "new text", Action::Clear, "", "", 0},
        {"typing then back", "", "kept", Action::Leave, "kept", "kept", 0},
        {"torn down while shown", "", "kept too", Action::Destroy, "kept too", "", 0},
        {"unchanged", "same", "same", Action::Save, "same", "same", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        haptics.clear();
        // Overwrites what the round before stored for this pair; an empty text leaves the pair
        // without an entry.
        memory->setMemory(c.before, kProvider, kFirst);
        auto editor = openEditor(*engine, *memory);
        EXPECT_EQ(editor->draft(), c.before);
        editor->setDraft(c.typed);
        switch (c.action) {
        case Action::Save: editor->saveTapped(); break;
        case Action::Clear: editor->clear(); break;
        case Action::Leave: editor->disappeared(); break;
        case Action::Destroy: editor.reset(); break;
        }
        EXPECT_EQ(memory->memory(kProvider, kFirst), c.stored);
        EXPECT_EQ(memory->hasMemory(kProvider, kFirst), !c.stored.isEmpty());
        EXPECT_EQ(prompt(), expectedPrompt(true, c.stored));
        // A tap on Save gives one Generic haptic, even when the text is blank or unchanged, and
        // the other actions give none. The total number of events is compared too, so a haptic of
        // another pattern would also fail.
        EXPECT_EQ(haptics.count(Haptics::Pattern::Generic), c.haptics);
        EXPECT_EQ(haptics.events().size(), c.haptics);
        // Null after Destroy, so there is no draft left to read. In the other cases Clear is
        // offered while there is a stored entry or a draft that is more than blanks; saving blanks
        // over "old" leaves neither.
        if (editor) {
            EXPECT_EQ(editor->draft(), c.draftAfter);
            EXPECT_EQ(editor->showsClear(), !c.stored.isEmpty() || !c.draftAfter.trimmed().isEmpty());
        }
    }
}

TEST_F(InstructionsEditorTest, TheToolsFlagFollowsTheSwitchAndTheModel)
{
    struct Case {
        const char* name;
        bool toolsOn;
        QString model;
        bool toolsInPrompt;
        // With the switch off, the model's capabilities are not even asked for. With it on, the
        // answer decides whether tools enter the prompt.
        bool lookupMade;
    };
    const Case cases[] = {
        {"tools off", false, kFirst, false, false},
        {"tools on", true, kFirst, true, true},
        {"a model without tools", true, kNoTools, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->setToolsEnabled(c.toolsOn);
        engine->setActiveModelID(c.model);
        auto editor = openEditor(*engine, *memory);
        editor->setDraft(QStringLiteral("be brief"));
        // Set to zero right before the save, so lookups made while selecting the model or opening
        // the editor do not count.
        provider->lookups = 0;
        editor->saveTapped();
        EXPECT_EQ(prompt(), expectedPrompt(c.toolsInPrompt, QStringLiteral("be brief")));
        EXPECT_EQ(provider->lookups > 0, c.lookupMade);
        if (c.toolsOn) {
            // If no tool were enabled, the prompts with and without tools would be the same and
            // the comparison above would prove nothing.
            EXPECT_NE(engine->enabledToolNames(), QStringList());
        }
    }
}

TEST_F(InstructionsEditorTest, AFailedWriteStillRewritesThePrompt)
{
    // The store's folder is a plain file, so no write can succeed.
    const QString blocker = QDir(root.path()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ModelMemoryStore failing(blocker + QStringLiteral("/memory.json"));
    // Handing this store to the editor is not enough: the engine reads the installed one and would
    // otherwise build the prompt from the fixture's store.
    ModelMemoryStore::install(&failing);

    auto editor = openEditor(*engine, failing);
    editor->setDraft(QStringLiteral("remember me"));
    editor->saveTapped();
    EXPECT_FALSE(QFile::exists(blocker + QStringLiteral("/memory.json")));
    // The prompt carries the text although no file exists, so the store keeps it in memory when
    // the write fails.
    EXPECT_EQ(prompt(), expectedPrompt(true, QStringLiteral("remember me")));
    EXPECT_TRUE(editor->showsClear());
    // The editor was given a pointer to this local store and still uses it when destroyed, so it
    // has to go first. The fixture's store is installed again before the local one leaves scope,
    // or the shared pointer would dangle.
    editor.reset();
    ModelMemoryStore::install(memory.get());
}

TEST_F(InstructionsEditorTest, TheEditorWritesThePairItShows)
{
    engine->setSmartRoutingEnabled(true);
    memory->setMemory(QStringLiteral("first's text"), kProvider, kFirst);
    memory->setMemory(QStringLiteral("second's text"), kProvider, kSecond);

    // The selected pair, whatever routing may pick.
    auto editor = openEditor(*engine, *memory);
    EXPECT_EQ(editor->draft(), QStringLiteral("first's text"));
    EXPECT_EQ(editor->providerCaption(), QStringLiteral("Anthropic Test \u00B7 system prompt"));

    // The selected model changes while the page is shown (a live list arriving): what was typed
    // goes to the first model, the second model's text is shown and left as it was.
    editor->setDraft(QStringLiteral("first, edited"));
    // The change of model alone has to save the draft and load the other text; neither
    // saveTapped() nor appeared() is called before the checks.
    engine->setActiveModelID(kSecond);
    EXPECT_EQ(memory->memory(kProvider, kFirst), QStringLiteral("first, edited"));
    EXPECT_EQ(editor->draft(), QStringLiteral("second's text"));
    EXPECT_EQ(memory->memory(kProvider, kSecond), QStringLiteral("second's text"));
    EXPECT_EQ(editor->modelID(), kSecond);

    editor->setDraft(QStringLiteral("second, edited"));
    // Leaving writes to the pair shown now, so the first model's text has to stay as the switch
    // left it.
    editor->disappeared();
    EXPECT_EQ(memory->memory(kProvider, kFirst), QStringLiteral("first, edited"));
    EXPECT_EQ(memory->memory(kProvider, kSecond), QStringLiteral("second, edited"));

    // Reopened after another model was chosen elsewhere: that model's text; the other stays.
    engine->setActiveModelID(kFirst);
    // The same editor object is shown a second time and must take up the pair selected now, not
    // the one it was left with.
    editor->appeared();
    EXPECT_EQ(editor->draft(), QStringLiteral("first, edited"));
    EXPECT_EQ(memory->memory(kProvider, kSecond), QStringLiteral("second, edited"));
}

TEST_F(InstructionsEditorTest, AnUnknownProviderIsNamedByTheFallback)
{
    engine->setActiveProviderID(QStringLiteral("no-such-provider"));
    auto editor = openEditor(*engine, *memory);
    // An id without a provider falls back to the Anthropic provider for the name and also for the
    // model: its default is shown, although SetUp had selected claude-first.
    EXPECT_EQ(editor->providerCaption(), AnthropicProvider().displayName() + QStringLiteral(" \u00B7 system prompt"));
    EXPECT_EQ(editor->modelID(), AnthropicProvider().defaultModel());
}

TEST_F(InstructionsEditorTest, TheRowValueFollowsTheSelectedModel)
{
    InstructionsEditorModel row(engine.get(), memory.get()); // never shown, as the Personalization page's
    QSignalSpy changed(&row, &InstructionsEditorModel::pairChanged);
    for (const bool routing : {false, true}) {
        SCOPED_TRACE(routing ? "routing on, instructions stored" : "routing off, nothing stored");
        engine->setSmartRoutingEnabled(routing);
        // The first round leaves the pair without instructions and the second stores some; the row
        // shows the model's short name in both.
        memory->setMemory(routing ? QStringLiteral("stored") : QString(), kProvider, kSecond);
        engine->setActiveModelID(kFirst);
        EXPECT_EQ(row.shortModelName(), ModelDisplayName::shortFriendly(kFirst));
        // Going back to the first model can signal as well, so the spy is emptied to count only
        // the change to the second.
        changed.clear();
        engine->setActiveModelID(kSecond);
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(row.shortModelName(), ModelDisplayName::shortFriendly(kSecond));
    }
    // Never shown, it never writes.
    EXPECT_EQ(memory->memory(kProvider, kSecond), QStringLiteral("stored"));
}
