/*
 * Checks the built-in tools at three levels: the definitions and the switches that offer them, the
 * dispatch through executeTool, and the tool bodies called directly. Most tests walk a table of
 * cases and compare summaries and JSON with exact expected values. Web search talks to a fake
 * server and the time tool reads a manual clock, so neither depends on the network or the hour.
 * The clock, LC_NUMERIC and TZ belong to the whole process, so a test that changes one of them
 * resets it before it ends.
 */
#include "engine/BuiltInTools.h"

#include "FakeProviderServer.h"
#include "TestSupport.h"
#include "platform/Clock.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <clocale>

namespace {
// Text that is not a JSON object gives an empty object, so a malformed result shows up as missing
// keys in the expectations that follow.
QJsonObject parse(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

LLMToolCall call(const QString& name, const QString& arguments)
{
    return {QStringLiteral("call-1"), name, arguments, std::nullopt};
}

// Takes the whole route of a model's call: the switches in settings, the parsing of the arguments,
// then the tool. No network manager is passed, and the cases sent through here are settled without
// a request: refused tools, bad arguments, blocked URLs and arithmetic.
ToolResult execute(const LLMToolCall& toolCall, const BuiltInTools::Settings& settings = {})
{
    BuiltInTools tools(nullptr);
    // The tools object is a local, so run has to deliver the finished result before this function
    // returns.
    return TestSupport::run(tools.executeTool(toolCall, settings));
}

// Calls the tool body directly, so neither the settings nor the parsing of an argument string
// plays a part.
ToolResult calculate(const QString& expression)
{
    return BuiltInTools::toolCalculate({{QStringLiteral("expression"), expression}});
}

// The text goes in without JSON escaping, so it must hold no quotes or backslashes. Results are
// compared as strings, so the missing blank after the colon counts too.
QString errorJson(const char* text)
{
    return QStringLiteral("{\"error\":\"%1\"}").arg(QString::fromLatin1(text));
}
}

TEST(BuiltInTools, DefinitionsAreSentWordForWord)
{
    // Both sides are compared as parsed JSON, so line breaks between tokens and the order of keys
    // in an object do not matter. The order of the tools and every character inside the strings
    // do.
    const QByteArray expected = R"([
      {"name":"get_current_time",
       "description":"Returns the current date and time in ISO-8601, plus the device timezone.",
       "parameters":{"type":"object","properties":{"timezone":{"type":"string",
         "description":"Optional IANA timezone (e.g. Europe/Istanbul). Defaults to device timezone."}}}},
      {"name":"calculate",
       "description":"Evaluate a basic arithmetic expression (+ - * / parentheses, decimals).",
       "parameters":{"type":"object","properties":{"expression":{"type":"string",
         "description":"Math expression to evaluate, e.g. (12.5 + 3) * 2"}},"required":["expression"]}},
      {"name":"web_search",
       "description":"Search the public web via DuckDuckGo Instant Answer and return a short summary plus related topics.",
       "parameters":{"type":"object","properties":{"query":{"type":"string","description":"Search query"}},
         "required":["query"]}},
      {"name":"fetch_url",
       "description":"Fetch a URL and return truncated plain text (max ~8 KB). Use for reading public pages.",
       "parameters":{"type":"object","properties":{"url":{"type":"string","description":"https URL to fetch"}},
         "required":["url"]}}
    ])";
    QJsonArray actual;
    // tools() takes no settings and lists fetch_url too, although the default settings do not
    // offer it.
    for (const ToolSpec& spec : BuiltInTools::tools())
        actual.append(QJsonObject {{QStringLiteral("name"), spec.name},
                                   {QStringLiteral("description"), spec.description},
                                   {QStringLiteral("parameters"), spec.parameters}});
    EXPECT_EQ(actual, QJsonDocument::fromJson(expected).array());
}

TEST(BuiltInTools, SettingsDecideWhatIsOfferedAndWhatRuns)
{
    using Settings = BuiltInTools::Settings;
    Settings allOn;
    // One switch is enough for this row, because the defaults already offer the other three tools.
    allOn.urlReaderToolEnabled = true;
    Settings masterOff = allOn;
    // Starts from the copy with everything on, so the empty list can come from the master switch
    // alone.
    masterOff.toolsEnabled = false;
    // Filled by position, so reordering the fields of Settings would change what this row turns
    // on.
    Settings onlySearch {true, false, false, true, false};
    struct Case {
        const char* name;
        Settings settings;
        QStringList offered;
    };
    const Case cases[] = {
        {"defaults", Settings {}, {"get_current_time", "calculate", "web_search"}},
        {"all on", allOn, {"get_current_time", "calculate", "web_search", "fetch_url"}},
        {"master switch off", masterOff, {}},
        {"only search", onlySearch, {"web_search"}},
    };
    // The name lookup belongs to no tool. It is refused in each row, and in the row with
    // everything on it is the one name left to refuse.
    const QStringList callNames {"get_current_time", "calculate", "web_search", "fetch_url", "lookup"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names and specs come from two functions. Comparing both with the same list, order
        // included, keeps them from drifting apart.
        EXPECT_EQ(BuiltInTools::enabledToolNames(c.settings), c.offered);
        QStringList specNames;
        for (const ToolSpec& spec : BuiltInTools::enabledToolSpecs(c.settings))
            specNames << spec.name;
        EXPECT_EQ(specNames, c.offered);
        // Whatever is not offered is refused without running, unknown names included.
        for (const QString& name : callNames) {
            if (c.offered.contains(name))
                continue;
            SCOPED_TRACE(name.toStdString());
            // The arguments are valid for calculate, so if it ran while switched off it would
            // answer 2 and not the refusal.
            const ToolResult result = execute(call(name, QStringLiteral("{\"expression\":\"1+1\"}")), c.settings);
            // An unknown name gets the same answer as a tool that is switched off, so the caller
            // cannot tell the two apart.
            EXPECT_EQ(result, (ToolResult {false, QStringLiteral("Tool disabled"), errorJson("This tool is disabled in Settings.")}));
        }
    }
}

TEST(BuiltInTools, ArgumentsThatAreNotAnObjectReachTheBodyAsNone)
{
    struct Case {
        const char* name;
        const char* arguments;
        bool ok;
        const char* summary;
        QString json; // empty: not checked
    };
    // An empty string, an array, a number in place of the string and an unclosed object all end in
    // the same empty expression error. Broken arguments thus have no error of their own: the tool
    // sees no usable value and reports it as missing. The two fetch_url rows with a real URL get
    // past that step and are turned down for the scheme and for the host name.
    const Case cases[] = {
        {"calculate", "", false, "Empty expression", errorJson("empty expression")},
        {"calculate", "[\"2+2\"]", false, "Empty expression", errorJson("empty expression")},
        {"calculate", "{\"expression\":4}", false, "Empty expression", errorJson("empty expression")},
        {"calculate", "{\"expression\":\"2+2\"", false, "Empty expression", errorJson("empty expression")},
        {"calculate", "{\"expression\":\"2+2\"}", true, "4", {}},
        {"web_search", "not json", false, "Empty query", errorJson("empty query")},
        {"fetch_url", "{}", false, "Bad URL", errorJson("url is required")},
        {"fetch_url", "{\"url\":42}", false, "Bad URL", errorJson("url is required")},
        {"fetch_url", "{\"url\":\"http://example.com/\"}", false, "Fetch failed", errorJson("URL Reader accepts HTTPS URLs only.")},
        {"fetch_url", "{\"url\":\"https://localhost/\"}", false, "Fetch failed",
         errorJson("Local and internal hostnames are blocked.")},
    };
    BuiltInTools::Settings settings;
    // The URL reader is off by default, and the fetch_url rows would then get the disabled answer
    // before their arguments counted.
    settings.urlReaderToolEnabled = true;
    for (const Case& c : cases) {
        // Several rows share a tool name, so the trace needs the arguments to tell them apart.
        SCOPED_TRACE(std::string(c.name) + " " + c.arguments);
        const ToolResult result = execute(call(QString::fromLatin1(c.name), QString::fromLatin1(c.arguments)), settings);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.summary, QString::fromLatin1(c.summary));
        // The one successful row leaves json empty here; the Calculator test checks the form of a
        // successful result.
        if (!c.json.isEmpty()) {
            EXPECT_EQ(result.json, c.json);
        }
    }
}

TEST(BuiltInTools, SummaryLines)
{
    struct Case {
        const char* name;
        const char* arguments;
        QString summary;
    };
    // The argument is shown untrimmed: the blank after the label plus the two leading blanks make
    // three in the second row. An ellipsis stands in when the argument is missing, is not a string
    // or cannot be parsed. An unknown tool is summarised by its bare name.
    const Case cases[] = {
        {"get_current_time", "{\"timezone\":\"UTC\"}", QStringLiteral("Current time")},
        {"calculate", "{\"expression\":\"  2 + 2 \"}", QStringLiteral("Calc:   2 + 2 ")},
        {"calculate", "", QStringLiteral("Calc: \u2026")},
        {"web_search", "{\"query\":\"qt\"}", QStringLiteral("Search: qt")},
        {"web_search", "{\"query\":[\"qt\"]}", QStringLiteral("Search: \u2026")},
        {"fetch_url", "not json", QStringLiteral("Fetch: \u2026")},
        {"fetch_url", "{\"url\":\"https://example.com/\"}", QStringLiteral("Fetch: https://example.com/")},
        {"lookup", "{\"url\":\"x\"}", QStringLiteral("lookup")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuiltInTools::toolSummary(call(QString::fromLatin1(c.name), QString::fromLatin1(c.arguments))), c.summary);
    }
}

// Equal operators group from the left: 3-2-1 is (3-2)-1 = 0 and not 3-(2-1) = 2, and 8/4/2 is 1
// and not 4. Signs may be stacked, so -2--2 is -2 minus -2 = 0. Division by zero is a failure,
// also when the divisor is a negative zero as in 1/-0 or 1/(0*-1).
TEST(BuiltInTools, Calculator)
{
    struct Case {
        QString expression;
        const char* summary; // the formatted value, or the failure's status
    };
    // A parser that recursed once for each of these 100000 brackets could exhaust the stack. The
    // row expects an ordinary failure instead.
    const QString deep = QString(100000, QLatin1Char('(')) + QLatin1Char('1') + QString(100000, QLatin1Char(')'));
    // Nesting is accepted up to 200 levels and refused from 201. Stacked signs count towards the
    // same limit: 200 minus signs cancel out in pairs and give 5, while 201 are refused.
    const QString deepest = QString(200, QLatin1Char('(')) + QLatin1Char('7') + QString(200, QLatin1Char(')'));
    const QString tooDeep = QString(201, QLatin1Char('(')) + QLatin1Char('7') + QString(201, QLatin1Char(')'));
    // Values are written with six significant digits, so 1234567 becomes 1.23457e+06 and 1/3
    // becomes 0.333333. Small values change to an exponent between 0.0001 and 0.00001. White space
    // around the expression is trimmed, line breaks and tabs included, but inside it just the
    // blank is accepted and dropped: "1 2" is 12, while a tab before the plus is an invalid
    // character.
    const Case cases[] = {
        {QStringLiteral("2 + 2"), "4"},
        {QStringLiteral("10/4"), "2.5"},
        {QStringLiteral("1/3"), "0.333333"},
        {QStringLiteral("1000000"), "1e+06"},
        {QStringLiteral("1234567"), "1.23457e+06"},
        {QStringLiteral("0.0001"), "0.0001"},
        {QStringLiteral("0.00001"), "1e-05"},
        {QStringLiteral("-(3)"), "-3"},
        {QStringLiteral("(12.5 + 3) * 2"), "31"},
        {QStringLiteral("7/2"), "3.5"},
        {QStringLiteral("3-2-1"), "0"},
        {QStringLiteral("8/4/2"), "1"},
        {QStringLiteral("2*-3"), "-6"},
        {QStringLiteral("-2*3"), "-6"},
        {QStringLiteral("-2--2"), "0"},
        {QStringLiteral("-(-3)"), "3"},
        {QStringLiteral("--4"), "4"},
        {QStringLiteral("+-+4"), "-4"},
        {QStringLiteral(".5+.5"), "1"},
        {QStringLiteral(".5"), "0.5"},
        {QStringLiteral("5."), "5"},
        {QStringLiteral("1 2"), "12"},
        {QStringLiteral("\n\t 6*7 \r\n"), "42"},
        {deepest, "7"},
        {QString(200, QLatin1Char('-')) + QLatin1Char('5'), "5"},
        {QStringLiteral("2+"), "Could not evaluate"},
        {QStringLiteral("10/0"), "Could not evaluate"},
        {QStringLiteral("1/-0"), "Could not evaluate"},
        {QStringLiteral("1/(2-2)"), "Could not evaluate"},
        {QStringLiteral("1/(0*-1)"), "Could not evaluate"},
        {QStringLiteral("()"), "Could not evaluate"},
        {QStringLiteral("(2"), "Could not evaluate"},
        {QStringLiteral("2)3"), "Could not evaluate"},
        {QStringLiteral("2(3)"), "Could not evaluate"},
        {QStringLiteral("1..2"), "Could not evaluate"},
        {QStringLiteral("."), "Could not evaluate"},
        {QStringLiteral("*2"), "Could not evaluate"},
        {deep, "Could not evaluate"},
        {tooDeep, "Could not evaluate"},
        {QString(201, QLatin1Char('-')) + QLatin1Char('5'), "Could not evaluate"},
        {QStringLiteral("2^3"), "Invalid chars"},
        {QStringLiteral("2 x 3"), "Invalid chars"},
        {QStringLiteral("2\t+ 3"), "Invalid chars"},
        {QStringLiteral("\u0663+1"), "Invalid chars"}, // Arabic-Indic three
        {QStringLiteral("   "), "Empty expression"},
    };
    for (const Case& c : cases) {
        // The longest expression has 200001 characters, so the trace shows just the start.
        SCOPED_TRACE(c.expression.left(40).toStdString());
        const ToolResult result = calculate(c.expression);
        EXPECT_EQ(result.summary, QString::fromLatin1(c.summary));
        // The summary check above has already told a value from a failure, so the branch can
        // follow result.ok and look at the JSON that belongs to it.
        if (result.ok) {
            // The expression is echoed trimmed but with its inner blanks, so "1 2" comes back
            // unchanged beside the result 12. The result is a string, not a JSON number.
            EXPECT_EQ(parse(result.json),
                      (QJsonObject {{QStringLiteral("expression"), c.expression.trimmed()},
                                    {QStringLiteral("result"), QString::fromLatin1(c.summary)}}));
        } else {
            // A failure carries the error key and nothing else; its wording is not compared here.
            EXPECT_EQ(parse(result.json).keys(), QStringList {QStringLiteral("error")});
        }
    }
}

namespace {
// Switches LC_NUMERIC to a locale whose decimal separator is a comma, compiling one into the
// test root when none is installed. False when neither works.
bool useCommaLocale()
{
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    // The compiled locale goes below the test root, so nothing has to be installed on the system.
    const QString folder = TestSupport::processRoot() + QStringLiteral("/locales");
    QDir().mkpath(folder);
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                  QStringLiteral("UTF-8"), folder + QStringLiteral("/de_DE.UTF-8")});
    // This is false when localedef could not be started as well as when it runs for over a minute.
    // The exit code is not looked at, because the setlocale call below shows whether a usable
    // locale came out.
    if (!localedef.waitForFinished(60000))
        return false;
    // The C library looks for locales in LOCPATH while setlocale runs, so the variable has to be
    // set before the call and can go right after it.
    qputenv("LOCPATH", folder.toLocal8Bit());
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    qunsetenv("LOCPATH");
    return switched;
}
}

TEST(BuiltInTools, CalculatorIgnoresTheProcessLocale)
{
    // A null locale just asks for the current name. The answer is copied into a string because a
    // later setlocale call may overwrite the buffer it points to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale leaves the locale as it was, so there is nothing to restore before
    // skipping.
    if (!useCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    // Number functions that follow the locale would stop reading 1.5 at the point, or write the
    // result as 0,75.
    const ToolResult result = calculate(QStringLiteral("1.5/2"));
    // Restored straight after the calculation, so the comparison and later tests run under the old
    // locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(result.summary, QStringLiteral("0.75"));
}

TEST(BuiltInTools, CurrentTimeInTheAskedOrTheDeviceZone)
{
    ManualClock clock(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)); // 2023-11-14T22:13:20Z
    Clock::install(&clock);
    // Read before TZ is changed further down, so it names the real device zone.
    const QString device = QString::fromUtf8(QTimeZone::systemTimeZone().id());
    struct Case {
        QJsonObject arguments;
        QString iso;      // empty: the device zone's time, not checked
        QString timezone;
    };
    // The rows work from 22:13:20 UTC: nine hours more is 07:13:20 on the next day in Tokyo, five
    // and a half more is 03:43:20 in Kolkata, and five less is 17:13:20 on the same day in New
    // York. UTC is written with Z and not +00:00. An unknown zone, a path, a number and a missing
    // argument are not errors but fall back to the device zone.
    const Case cases[] = {
        {{{QStringLiteral("timezone"), QStringLiteral("Asia/Tokyo")}}, QStringLiteral("2023-11-15T07:13:20+09:00"), QStringLiteral("Asia/Tokyo")},
        {{{QStringLiteral("timezone"), QStringLiteral("Asia/Kolkata")}}, QStringLiteral("2023-11-15T03:43:20+05:30"), QStringLiteral("Asia/Kolkata")},
        {{{QStringLiteral("timezone"), QStringLiteral("America/New_York")}}, QStringLiteral("2023-11-14T17:13:20-05:00"), QStringLiteral("America/New_York")},
        {{{QStringLiteral("timezone"), QStringLiteral("UTC")}}, QStringLiteral("2023-11-14T22:13:20Z"), QStringLiteral("UTC")},
        {{{QStringLiteral("timezone"), QStringLiteral("Mars/Olympus_Mons")}}, {}, device},
        {{{QStringLiteral("timezone"), QStringLiteral("../../../../etc/passwd")}}, {}, device},
        {{{QStringLiteral("timezone"), 9}}, {}, device},
        {{}, {}, device},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(c.arguments).toJson(QJsonDocument::Compact).toStdString());
        const ToolResult result = BuiltInTools::toolGetCurrentTime(c.arguments);
        EXPECT_TRUE(result.ok);
        // The local time in the device zone differs between machines, so these rows have no fixed
        // text to compare.
        if (!c.iso.isEmpty()) {
            EXPECT_EQ(result.summary, c.iso);
        }
        // The time is taken from the summary, so even rows without a fixed time check that the
        // summary and the JSON agree. The comparison is by text, so the order of the two keys
        // counts.
        EXPECT_EQ(result.json, QStringLiteral("{\"iso\":\"%1\",\"timezone\":\"%2\"}").arg(result.summary, c.timezone));
    }

    // A device zone the zone database does not know still gives a time, in UTC.
    const QByteArray savedTZ = qgetenv("TZ");
    // qgetenv gives an empty value both for an unset and for an empty variable. Without this flag
    // the restore could leave an empty TZ where there was none.
    const bool hadTZ = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Nowhere/Unknown");
    const ToolResult fallback = BuiltInTools::toolGetCurrentTime({});
    // TZ is put back before the expectation, so just the one call runs under the unknown zone.
    if (hadTZ)
        qputenv("TZ", savedTZ);
    else
        qunsetenv("TZ");
    EXPECT_EQ(fallback.json, QStringLiteral("{\"iso\":\"2023-11-14T22:13:20Z\",\"timezone\":\"UTC\"}"));
    // The clock is a local of this test and was installed by address, so it has to be taken out
    // before the function returns. The checks above are EXPECT and not ASSERT, so this line is
    // reached even when they fail.
    Clock::install(nullptr);
}

TEST(BuiltInTools, PageText)
{
    struct Case {
        const char* name;
        QByteArray body;
        QString text;
    };
    const QByteArray plain = QByteArray("line one\n  line  two\t\n");
    // Stripping starts when the body contains <html or <HTML, wherever it stands. Each tag then
    // becomes a blank and each run of white space shrinks to one, which is how two closing and
    // opening tags around line breaks end as a single blank. In the row "a < b and c > d <html"
    // the marker at the end turns stripping on, "< b and c >" goes as a tag, and the marker itself
    // stays because no > follows it. Bytes that are not valid UTF-8 give an empty text.
    const Case cases[] = {
        {"plain text stays as it is", plain, QString::fromLatin1(plain)},
        {"tags and white-space runs become blanks", "<html><p>a</p>\n\n<p>b</p></html>", QStringLiteral(" a b ")},
        {"upper-case marker", "<HTML>\n<BODY>x</BODY>", QStringLiteral(" x ")},
        {"other letter cases are not markers", "<Html>\n<p>x</p>", QStringLiteral("<Html>\n<p>x</p>")},
        {"a tag is the shortest run up to the next >", "a < b and c > d <html", QStringLiteral("a d <html")},
        {"empty brackets are no tag", "<html>x<>y", QStringLiteral(" x<>y")},
        {"tags may span lines", "<html><a\nhref=x>link</a>", QStringLiteral(" link ")},
        {"no entity decoding", "<html>&amp; <script>var a = 1;</script>", QStringLiteral(" &amp; var a = 1; ")},
        {"not UTF-8", QByteArray("<html>\xff\xfe"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuiltInTools::pageText(c.body), c.text);
    }
}

TEST(BuiltInTools, PageTextKeepsTheFirst8000Characters)
{
    QByteArray lines;
    for (int i = 0; i < 1000; ++i)
        lines += "123456789\n";
    // The input has 1000 lines of 10 characters, so 800 whole lines remain.
    EXPECT_EQ(BuiltInTools::pageText(lines), QString::fromLatin1(lines.left(8000)));

    // A character of two code points counts once and is never split.
    const QByteArray accented = QByteArray(7999, 'a') + "e\xCC\x81" + "zz";
    // The expected text has 8001 UTF-16 units, 7999 plus two for the accented e. A limit counted
    // in units would cut off the accent.
    EXPECT_EQ(BuiltInTools::pageText(accented), QString(7999, QLatin1Char('a')) + QStringLiteral("e\u0301"));

    // A pathological page (many "<", no ">") is handled in linear time.
    const QByteArray brackets = "<html>" + QByteArray(524288 - 6, '<');
    // The marker has no > either, but it stands for one blank here because the first bracket run
    // begins after its own closing >; that blank leaves room for 7999 brackets.
    EXPECT_EQ(BuiltInTools::pageText(brackets), QStringLiteral(" ") + QString(7999, QLatin1Char('<')));
}

// Gives each test its own fake server and network manager, and sends searches to that server. A
// reply has to be enqueued before the search that is to receive it.
class WebSearchTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no search is tried without a
    // server.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // The query is a JSON value and not a string, so a test can also pass a wrong type such as 7.
    ToolResult search(const QJsonValue& query)
    {
        // Resolving "/" against the base URL drops whatever path it has, so requests arrive at the
        // root of the fake server.
        BuiltInTools tools(&network, server.baseUrl().resolved(QUrl(QStringLiteral("/"))));
        return TestSupport::run(tools.toolWebSearch({{QStringLiteral("query"), query}}));
    }

    // Members are destroyed in reverse order, so the network manager goes before the server it
    // talks to.
    FakeProviderServer server;
    QNetworkAccessManager network;
};

TEST_F(WebSearchTest, SendsTheQueryItemsEncoded)
{
    server.enqueue(FakeProviderServer::Reply::json(200, "{}"));
    // The outer white space is trimmed before sending. Inside, a bare & or # would end the value
    // early and a bare + may be read as a blank, so they travel as %26, %23 and %2B.
    const ToolResult result = search(QStringLiteral("  c++ & a=b #1 \u00e9\n"));
    // An ASSERT, because at(0) below needs a recorded request.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().at(0).method, "GET");
    EXPECT_EQ(server.requests().at(0).path, "/?q=c%2B%2B%20%26%20a%3Db%20%231%20%C3%A9&format=json&no_html=1&skip_disambig=1");
    // An empty object is still a successful answer: missing fields become empty strings and an
    // empty list, and the query is echoed trimmed but not encoded.
    EXPECT_EQ(result, (ToolResult {true, QStringLiteral("No instant answer"),
                                   QStringLiteral("{\"abstract\":\"\",\"heading\":\"\",\"query\":\"c++ & a=b #1 \u00e9\",\"related\":[],\"url\":\"\"}")}));
}

TEST_F(WebSearchTest, ReadsTheAnswer)
{
    const QString longAbstract = QString(300, QLatin1Char('x'));
    // Seven topics, the second with a name but no text. The first five are taken before those
    // without a text are dropped, so topics 1, 3, 4 and 5 remain and topic 6 does not move up.
    QJsonArray seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(i == 2 ? QJsonObject {{QStringLiteral("Name"), QStringLiteral("group")}}
                            : QJsonObject {{QStringLiteral("Text"), QStringLiteral("topic %1").arg(i)}});
    struct Case {
        const char* name;
        QJsonObject reply;
        int status;
        QString summary;
        QJsonArray related;
    };
    // The status line takes the abstract, then the heading, then a fixed text. An abstract that is
    // the number 5 counts as empty, so the heading is used. One entry that is not an object
    // empties the whole list of topics, even though the other has a text.
    const Case cases[] = {
        {"abstract cut to 120 in the status only",
         {{QStringLiteral("AbstractText"), longAbstract}, {QStringLiteral("Heading"), QStringLiteral("H")},
          {QStringLiteral("AbstractURL"), QStringLiteral("https://en.wikipedia.org/wiki/X")}},
         200, longAbstract.left(120), {}},
        {"heading when there is no abstract", {{QStringLiteral("Heading"), QStringLiteral("Qt")}, {QStringLiteral("AbstractText"), 5}},
         200, QStringLiteral("Qt"), {}},
        {"first five topics, those with a text", {{QStringLiteral("RelatedTopics"), seven}}, 200,
         QStringLiteral("No instant answer"),
         {QStringLiteral("topic 1"), QStringLiteral("topic 3"), QStringLiteral("topic 4"), QStringLiteral("topic 5")}},
        {"topics that are not all objects count as none",
         {{QStringLiteral("RelatedTopics"), QJsonArray {QJsonObject {{QStringLiteral("Text"), QStringLiteral("a")}}, 3}}}, 200,
         QStringLiteral("No instant answer"), {}},
        {"the HTTP status is not examined", {{QStringLiteral("Heading"), QStringLiteral("Busy")}}, 503, QStringLiteral("Busy"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(FakeProviderServer::Reply::json(c.status, QJsonDocument(c.reply).toJson()));
        const ToolResult result = search(QStringLiteral("q"));
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.summary, c.summary);
        const QJsonObject json = parse(result.json);
        EXPECT_EQ(json.value(QStringLiteral("query")).toString(), QStringLiteral("q"));
        // The expected value is the full abstract from the reply, so the cut to 120 characters
        // must not reach the JSON. For a missing field or a number toString gives an empty string,
        // which is what the tool has to report.
        EXPECT_EQ(json.value(QStringLiteral("abstract")).toString(), c.reply.value(QStringLiteral("AbstractText")).toString());
        EXPECT_EQ(json.value(QStringLiteral("heading")).toString(), c.reply.value(QStringLiteral("Heading")).toString());
        EXPECT_EQ(json.value(QStringLiteral("url")).toString(), c.reply.value(QStringLiteral("AbstractURL")).toString());
        EXPECT_EQ(json.value(QStringLiteral("related")).toArray(), c.related);
    }
}

TEST_F(WebSearchTest, Failures)
{
    server.enqueue(FakeProviderServer::Reply::json(200, "<html>not json"));
    ToolResult result = search(QStringLiteral("q"));
    EXPECT_EQ(result.summary, QStringLiteral("Search failed"));
    // The wording of this error is left open, so the test just requires that there is one.
    EXPECT_FALSE(parse(result.json).value(QStringLiteral("error")).toString().isEmpty());

    server.enqueue(FakeProviderServer::Reply::json(200, "[1,2]"));
    // Valid JSON that is not an object has an error of its own, apart from text that cannot be
    // parsed.
    EXPECT_EQ(search(QStringLiteral("q")), (ToolResult {false, QStringLiteral("Bad response"), errorJson("decode failed")}));

    // The body stops in the middle of an object and the connection is dropped after the chunks, so
    // the transfer fails before a complete answer arrives.
    FakeProviderServer::Reply dropped = FakeProviderServer::Reply::json(200, "{\"Heading\":");
    dropped.chunked = true;
    dropped.dropAfterChunks = true;
    server.enqueue(dropped);
    result = search(QStringLiteral("q"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.summary, QStringLiteral("Search failed"));

    // No reply is queued for the next two searches. The unchanged count shows that a blank query
    // and one that is not a string are refused before a request goes out.
    const int before = server.requestCount();
    EXPECT_EQ(search(QStringLiteral(" \n ")), (ToolResult {false, QStringLiteral("Empty query"), errorJson("empty query")}));
    EXPECT_EQ(search(7), (ToolResult {false, QStringLiteral("Empty query"), errorJson("empty query")}));
    EXPECT_EQ(server.requestCount(), before);
}
