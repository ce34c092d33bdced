/*
 * Checks the rules that turn a chat's text into a short title, mostly through tables of input and
 * expected output. make() shortens a user's text to a limit counted in graphemes and falls back to
 * "New Conversation", sanitizeLLMTitle() tidies a title written by a model and may return nothing,
 * and weakTrailers() is the set of words a shortened title should not end on.
 */
#include "engine/ConversationTitle.h"

#include <gtest/gtest.h>

namespace {
struct TitleCase {
    const char* name;
    QString text;
    int limit;
    QString expected;
};

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
}

// Each row isolates one rule, and its name is printed on failure. The rules interact, so a change
// to one can move the result of several rows.
TEST(ConversationTitle, MakeFollowsTheTitleRules)
{
    const QString family = QStringLiteral("\U0001F469\u200D\U0001F469\u200D\U0001F467"); // one grapheme, 8 UTF-16 units
    const QString accented = QStringLiteral("e\u0301");                                  // one grapheme, 2 UTF-16 units
    // A cut goes back to the last space within the limit, even if the last word just fits. "Check
    // the slow parser code and run the tests" is exactly 44 characters, so "tests" goes, then the
    // weak "the", leaving "run" at the end. In the migration row "then" goes the same way, and
    // "it," counts as the weak word "it" once its comma is ignored. Thirty accented letters are 60
    // UTF-16 units but 30 graphemes, so they stay whole.
    const std::vector<TitleCase> cases{
        {"cut at the last space inside the limit",
         "Can you help me write a function that sorts a list of numbers by their absolute value", 44,
         "Can you help me write a function that sorts"},
        {"a whole last word is dropped, then the weak words before it",
         "Check the slow parser code and run the tests once more please", 44,
         "Check the slow parser code and run"},
        {"the first sentence wins and keeps its full stop",
         "Fix the login bug. It fails whenever the password contains non-ASCII letters", 44, "Fix the login bug."},
        {"a first question keeps its question mark",
         "What is a monad? Explain it with examples in Haskell and Scala please", 44, "What is a monad?"},
        {"a first sentence past the limit is ignored",
         "This first sentence is rather long and runs past the limit of the title. Short.", 44,
         "This first sentence is rather long and runs"},
        {"a short text of weak words stays", "what is it", 44, "what is it"},
        {"a long text of weak words falls back",
         "and the of to with from in on are is am was were be", 44, "New Conversation"},
        {"one long word is cut hard", repeated("abcdefghij", 6), 44, repeated("abcdefghij", 4) + "abcd"},
        {"a trailing colon goes", "Question about lists:", 44, "Question about lists"},
        {"a trailing spaced dash goes", "Refactor plan \u2014", 44, "Refactor plan"},
        {"an ellipsis goes", "Thinking about this\u2026", 44, "Thinking about this"},
        {"a dash alone leaves nothing", "-", 44, ""},
        {"whitespace only falls back", "  \n\t ", 44, "New Conversation"},
        {"empty falls back", "", 44, "New Conversation"},
        {"line breaks and runs of blanks collapse", "Hello\n\n   world\tagain", 44, "Hello world again"},
        {"weak words lose their punctuation before the test",
         "Review the migration before we ship it, then deploy to production", 44,
         "Review the migration before we ship"},
        {"length counts graphemes, not UTF-16 units", repeated(accented, 30), 44, repeated(accented, 30)},
        {"a hard cut never splits a grapheme", repeated(family, 50), 44, repeated(family, 44)},
        {"a smaller limit", "Summarise the quarterly report for the board", 20, "Summarise"},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(ConversationTitle::make(c.text, c.limit), c.expected) << c.name;
}

// Tries every limit from 1 to the full length, so that each possible cut point in the text is met,
// including those inside a word and right at a space.
TEST(ConversationTitle, MakeNeverExceedsTheLimit)
{
    const QString text = QStringLiteral("Explain how the scheduler picks the next runnable thread on a multi core machine");
    for (int limit = 1; limit <= text.size(); ++limit) {
        const QString title = ConversationTitle::make(text, limit);
        // The fallback is exempt because it is a fixed text of 16 characters and cannot fit a
        // smaller limit.
        if (title != QLatin1String("New Conversation")) {
            // size() counts UTF-16 units, which equal graphemes here because the text is plain
            // ASCII.
            EXPECT_LE(title.size(), limit) << limit;
        }
    }
}

TEST(ConversationTitle, WeakTrailersHoldTheFortySevenWords)
{
    // Fixes the size of the set, so adding or removing a word has to be a deliberate change here
    // too.
    EXPECT_EQ(ConversationTitle::weakTrailers().size(), 47);
    EXPECT_TRUE(ConversationTitle::weakTrailers().contains("those"));
    // The parser row above relies on this: its title may end on "run" because that is not a weak
    // word.
    EXPECT_FALSE(ConversationTitle::weakTrailers().contains("run"));
}

// Outer quotes are removed before the "Title:" label and not again after it. That is why `Title:
// "Sorting numbers"` loses its closing quote but keeps the opening one. The long reply is cut at
// 42, inside "standard"; going back to the space and dropping the weak "the" and "of" leaves
// "Comparing the sorting algorithms".
TEST(ConversationTitle, SanitizeCleansModelTitles)
{
    const struct {
        const char* name;
        QString reply;
        // Unlike make(), an empty result stays empty here, so the caller can tell that the reply
        // held no usable title.
        QString expected;
    } cases[] = {
        {"curly quotes and a label", "\u201CTitle: Sorting by absolute value\u201D", "Sorting by absolute value"},
        {"a quote after the label stays open", "Title: \"Sorting numbers\"", "\"Sorting numbers"},
        {"the label in any case", "TITLE: Debugging Qt", "Debugging Qt"},
        {"backticks and single quotes", "`'Rust lifetimes'`", "Rust lifetimes"},
        {"line breaks become spaces", "Sorting\nnumbers", "Sorting numbers"},
        {"a dangling colon goes", "Plans for the weekend:", "Plans for the weekend"},
        {"a long reply is cut at 42",
         "Comparing the sorting algorithms of the standard libraries in depth",
         "Comparing the sorting algorithms"},
        {"empty stays empty", "", ""},
        {"quotes only leave nothing", "\"\"", ""},
        {"a label only leaves nothing", "Title:", ""},
        {"a dash only leaves nothing", " - ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConversationTitle::sanitizeLLMTitle(c.reply), c.expected) << c.name;
}
