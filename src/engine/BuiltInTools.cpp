/*
 * Describes and runs the tools a model can call: the time, a calculator, a web search and a page
 * reader. executeTool is the way in: it checks the settings, parses the call's JSON arguments and
 * hands them to one tool method. Time and calculator answer at once, while the other two are
 * coroutines that wait for the network. Each result holds a success flag, a short summary and a
 * JSON text, and refusals take the same shape through failure.
 */
#include "engine/BuiltInTools.h"

#include "chat/GraphemeText.h"
#include "engine/ScopedReply.h"
#include "platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {
// These names link the specs, the settings check and the dispatch in executeTool, so a tool is
// added or renamed in all of them together.
const QString currentTimeName = QStringLiteral("get_current_time");
const QString calculateName = QStringLiteral("calculate");
const QString webSearchName = QStringLiteral("web_search");
const QString fetchURLName = QStringLiteral("fetch_url");

// The shared session's default idle limit, which the web search keeps.
constexpr int webSearchTimeoutMs = 60000;

QJsonObject stringProperty(const char* description)
{
    return {{QStringLiteral("type"), QStringLiteral("string")}, {QStringLiteral("description"), QString::fromUtf8(description)}};
}

// Builds the JSON Schema for a tool that takes a single string argument. An optional argument
// leaves "required" out altogether.
ToolSpec makeSpec(const QString& name, const char* description, const char* argument, const char* argumentDescription,
                  bool required)
{
    QJsonObject parameters {
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"), QJsonObject {{QString::fromLatin1(argument), stringProperty(argumentDescription)}}},
    };
    if (required)
        parameters.insert(QStringLiteral("required"), QJsonArray {QString::fromLatin1(argument)});
    return {name, QString::fromUtf8(description), parameters};
}

// QJsonObject keeps its members sorted by key, so the output order is alphabetical whatever order
// the caller lists them in.
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A JSON string literal, quotes included.
QString jsonString(const QString& text)
{
    // A QJsonDocument holds only an array or an object at the top, so the text is wrapped in an
    // array and the two brackets are cut off again: ["a"] becomes "a" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

ToolResult failure(const QString& summary, const QString& error)
{
    return {false, summary, compact({{QStringLiteral("error"), error}})};
}

// Only a JSON string counts as a given argument.
std::optional<QString> stringArgument(const QJsonObject& arguments, const QString& key)
{
    // An absent key gives an undefined value, which fails the string test just as a number or null
    // does.
    const QJsonValue value = arguments.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

QJsonObject argumentObject(const QString& argumentsJSON)
{
    // Malformed JSON gives a null document and so an empty object; the tools then see missing
    // arguments and need no parse error path of their own.
    const QJsonDocument document = QJsonDocument::fromJson(argumentsJSON.toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QString isoOffset(int seconds)
{
    if (seconds == 0)
        return QStringLiteral("Z");
    // The sign is taken off before dividing, so hours and minutes both come out positive. 19800
    // seconds are 330 minutes, giving "+05:30"; -12600 are 210 minutes, giving "-03:30".
    const int magnitude = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

// Zone names come from the model. Only names of the installed zone list are opened, so no
// other text ever becomes a path under the zone database.
bool isKnownZone(const QByteArray& id)
{
    // Read once per process, so zones installed later are unknown until a restart. The list has a
    // name because both iterators below must come from the same object.
    static const QList<QByteArray> list = QTimeZone::availableTimeZoneIds();
    static const QSet<QByteArray> known(list.begin(), list.end());
    return known.contains(id);
}

// printf's %g (six significant digits) without the process locale's decimal separator.
QString formatG(double value)
{
    char buffer[64];
    // Examples: 31.0 gives "31", a third gives "0.333333" and 1234567 gives "1.23457e+06".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString();
}

// A decimal literal read in the C locale whatever locale the process runs in.
std::optional<double> parseDecimal(QStringView run)
{
    // Created once and kept for the life of the process, so it is never freed.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    const QByteArray latin = run.toLatin1();
    // The empty run must be refused here: strtod_l would consume nothing, stop at the end of the
    // buffer and pass as 0, so "2+" would evaluate. The round trip refuses characters that Latin-1
    // cannot hold.
    if (run.isEmpty() || latin.size() != run.size() || QString::fromLatin1(latin) != run)
        return std::nullopt;
    char* end = nullptr;
    const double value = ::strtod_l(latin.constData(), &end, cLocale);
    // The whole run has to be one number. In "1.2.3" reading stops at the second dot, and a lone
    // "." consumes nothing, so both are refused.
    if (end != latin.constData() + latin.size())
        return std::nullopt;
    return value;
}

// Recursive descent over the calculator's grammar, one character of look-ahead. Depth counts
// the nested parentheses and unary signs, each of which is one level of recursion.
class ArithmeticParser {
public:
    // Only a view is kept, so the text must outlive the parser.
    explicit ArithmeticParser(QStringView text) : m_text(text) {}

    std::optional<double> parseAll()
    {
        const std::optional<double> value = expression();
        // Text left over after a complete expression is an error: "2)" parses the 2 and stops
        // before the parenthesis.
        if (!value || m_position != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    // Past the end this gives a null character, which matches no operator or parenthesis, so the
    // callers need no bounds check before comparing.
    QChar peek() const { return m_position < m_text.size() ? m_text[m_position] : QChar(); }

    // Adds and subtracts from left to right by folding each term into the running value: 10-4-3
    // becomes 6, then 3. Products bind tighter because each operand is a whole term, so 2+3*4 adds
    // 12 to 2.
    std::optional<double> expression()
    {
        std::optional<double> value = term();
        while (value && (peek() == QLatin1Char('+') || peek() == QLatin1Char('-'))) {
            const QChar op = m_text[m_position++];
            const std::optional<double> rhs = term();
            if (!rhs)
                return std::nullopt;
            value = op == QLatin1Char('+') ? *value + *rhs : *value - *rhs;
        }
        return value;
    }

    // Works like expression one level down, with factors as operands, so 12/3*2 is 4 and then 8.
    // An error in an operand ends the whole evaluation with no value.
    std::optional<double> term()
    {
        std::optional<double> value = factor();
        while (value && (peek() == QLatin1Char('*') || peek() == QLatin1Char('/'))) {
            const QChar op = m_text[m_position++];
            const std::optional<double> rhs = factor();
            if (!rhs)
                return std::nullopt;
            // Division by zero is refused before it happens, so the caller sees a failed
            // evaluation and not an infinity.
            if (op == QLatin1Char('/') && *rhs == 0.0)
                return std::nullopt; // also -0
            value = op == QLatin1Char('*') ? *value * *rhs : *value / *rhs;
        }
        return value;
    }

    // Reads a number, a parenthesised expression or a sign followed by another factor. The sign
    // takes only that factor, so -2*3 is (-2)*3, and 2*-3 works as well.
    std::optional<double> factor()
    {
        const QChar c = peek();
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('(')) {
            // Checked before m_depth is raised, so every increase is matched by the decrease
            // below. The limit bounds the recursion: a long row of "(" or "-" would otherwise use
            // up the stack.
            if (m_depth == BuiltInTools::maxExpressionDepth)
                return std::nullopt;
            ++m_depth;
            ++m_position;
            std::optional<double> value;
            if (c == QLatin1Char('(')) {
                value = expression();
                // A missing closing parenthesis discards the inner value, which makes "(1+2" fail
                // as a whole.
                if (value && peek() != QLatin1Char(')'))
                    value.reset();
                else if (value)
                    ++m_position;
            } else {
                value = factor();
                if (value && c == QLatin1Char('-'))
                    value = -*value;
            }
            --m_depth;
            return value;
        }
        const qsizetype start = m_position;
        // isNumber also takes digits outside ASCII; parseDecimal refuses those. When no operand
        // stands here the run is empty and is refused there too.
        while (m_position < m_text.size() && (m_text[m_position].isNumber() || m_text[m_position] == QLatin1Char('.')))
            ++m_position;
        return parseDecimal(m_text.mid(start, m_position - start));
    }

    QStringView m_text;
    qsizetype m_position = 0;
    int m_depth = 0;
};

// The leftmost-longest matches of "<[^>]+>" each become one blank, in one linear pass (a
// backtracking regex over a page full of "<" would take quadratic time).
QString replaceTags(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
            // With no ">" left, no later "<" can begin a tag either, so the rest is copied as it
            // is. Stopping here also avoids searching to the end again for each "<".
            if (close < 0) {
                out += QStringView(text).mid(i);
                break;
            }
            // A tag needs at least one character inside: "<>" is copied as text, while "<b>hi</b>"
            // becomes " hi ".
            if (close > i + 1) {
                out += QLatin1Char(' ');
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Turns each run of white space, line breaks included, into one blank. Runs at either end also
// leave a blank, as nothing is trimmed.
QString collapseWhiteSpace(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!inRun)
                out += QLatin1Char(' ');
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

// A query value with everything but the unreserved characters escaped: "+" and "&" in a query
// must reach the service as themselves.
QByteArray queryItem(const char* key, const QString& value)
{
    // Only the value is escaped, so the key must be plain already. The value "a+b&c" becomes
    // "a%2Bb%26c".
    return QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
}
}

const QList<ToolSpec>& BuiltInTools::tools()
{
    // Built on first call and then shared. The order here is also the order in which
    // enabledToolSpecs returns the tools.
    static const QList<ToolSpec> specs {
        makeSpec(currentTimeName, "Returns the current date and time in ISO-8601, plus the device timezone.", "timezone",
                 "Optional IANA timezone (e.g. Europe/Istanbul). Defaults to device timezone.", false),
        makeSpec(calculateName, "Evaluate a basic arithmetic expression (+ - * / parentheses, decimals).", "expression",
                 "Math expression to evaluate, e.g. (12.5 + 3) * 2", true),
        makeSpec(webSearchName,
                 "Search the public web via DuckDuckGo Instant Answer and return a short summary plus related topics.",
                 "query", "Search query", true),
        makeSpec(fetchURLName, "Fetch a URL and return truncated plain text (max ~8 KB). Use for reading public pages.",
                 "url", "https URL to fetch", true),
    };
    return specs;
}

QStringList BuiltInTools::enabledToolNames(const Settings& settings)
{
    // The main switch overrides the single ones: with it off the list is empty, and executeTool
    // refuses every call.
    if (!settings.toolsEnabled)
        return {};
    QStringList names;
    if (settings.currentTimeToolEnabled)
        names << currentTimeName;
    if (settings.calculatorToolEnabled)
        names << calculateName;
    if (settings.webSearchToolEnabled)
        names << webSearchName;
    if (settings.urlReaderToolEnabled)
        names << fetchURLName;
    return names;
}

QList<ToolSpec> BuiltInTools::enabledToolSpecs(const Settings& settings)
{
    const QStringList names = enabledToolNames(settings);
    QList<ToolSpec> specs;
    for (const ToolSpec& spec : tools())
        if (names.contains(spec.name))
            specs << spec;
    return specs;
}

// Makes the one-line label for a call from its arguments, as in "Calc: 2+2". A missing or
// non-string argument shows as an ellipsis, and an unknown tool shows its bare name.
QString BuiltInTools::toolSummary(const LLMToolCall& call)
{
    const QJsonObject arguments = argumentObject(call.argumentsJSON);
    const auto labelled = [&](const char* label, const QString& key) {
        return QString::fromLatin1(label) + stringArgument(arguments, key).value_or(QStringLiteral("\u2026"));
    };
    if (call.name == currentTimeName)
        return QStringLiteral("Current time");
    if (call.name == calculateName)
        return labelled("Calc: ", QStringLiteral("expression"));
    if (call.name == webSearchName)
        return labelled("Search: ", QStringLiteral("query"));
    if (call.name == fetchURLName)
        return labelled("Fetch: ", QStringLiteral("url"));
    return call.name;
}

std::optional<double> BuiltInTools::evaluateArithmetic(QStringView text)
{
    // The length is counted in UTF-16 units and checked before any parsing, which bounds the work
    // for one call.
    if (text.size() > maxExpressionLength)
        return std::nullopt;
    return ArithmeticParser(text).parseAll();
}

QString BuiltInTools::pageText(const QByteArray& body)
{
    // Without the Stateless flag, a body that ends in the middle of a character does not count as
    // an error. Invalid bytes elsewhere do, and then the text is empty.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        text.clear();
    // Other text, such as JSON or plain source, keeps its line breaks and angle brackets. The cut
    // to the limit comes after the tags are gone, so markup does not use up the allowance.
    if (text.contains(QLatin1String("<html")) || text.contains(QLatin1String("<HTML")))
        text = collapseWhiteSpace(replaceTags(text));
    return GraphemeText::left(text, maxPageCharacters);
}

QUrl BuiltInTools::defaultWebSearchBaseURL() { return QUrl(QStringLiteral("https://api.duckduckgo.com/")); }

BuiltInTools::BuiltInTools(QNetworkAccessManager* network, QUrl webSearchBaseURL, PublicURLFetcher urlReader)
    : m_network(network), m_webSearchBaseURL(std::move(webSearchBaseURL)), m_urlReader(std::move(urlReader))
{
}

// The call and the settings are taken by value, because a coroutine can outlive the caller's
// variables while it is suspended.
QCoro::Task<ToolResult> BuiltInTools::executeTool(LLMToolCall call, Settings settings)
{
    // An unknown name is never in the enabled list, so it is refused here as well. Past this check
    // the name is one of the four, which is why the last return needs no test.
    if (!enabledToolNames(settings).contains(call.name))
        co_return failure(QStringLiteral("Tool disabled"), QStringLiteral("This tool is disabled in Settings."));
    const QJsonObject arguments = argumentObject(call.argumentsJSON);
    if (call.name == currentTimeName)
        co_return toolGetCurrentTime(arguments);
    if (call.name == calculateName)
        co_return toolCalculate(arguments);
    if (call.name == webSearchName)
        co_return co_await toolWebSearch(arguments);
    co_return co_await toolFetchURL(arguments);
}

ToolResult BuiltInTools::toolGetCurrentTime(const QJsonObject& arguments)
{
    QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid()) // a TZ setting the zone database does not know
        zone = QTimeZone(QByteArrayLiteral("UTC"));
    const std::optional<QString> requested = stringArgument(arguments, QStringLiteral("timezone"));
    // An unknown zone is not an error: the device's zone stays, and the "timezone" member of the
    // answer tells the model which one was used.
    if (requested && isKnownZone(requested->toUtf8()))
        zone = QTimeZone(requested->toUtf8());
    const QDateTime now = Clock::shared()->now().toTimeZone(zone);
    // The offset is taken from this very instant in the chosen zone, so daylight saving time is
    // counted when it applies.
    const QString iso = now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + isoOffset(now.offsetFromUtc());
    const QString zoneID = QString::fromUtf8(zone.id());
    // Written by hand: the two members keep this order.
    const QString json = QStringLiteral("{\"iso\":%1,\"timezone\":%2}").arg(jsonString(iso), jsonString(zoneID));
    return {true, iso, json};
}

ToolResult BuiltInTools::toolCalculate(const QJsonObject& arguments)
{
    // A missing argument, a non-string one and one of blanks alone all end as the same empty
    // expression.
    const QString expression = stringArgument(arguments, QStringLiteral("expression")).value_or(QString()).trimmed();
    if (expression.isEmpty())
        return failure(QStringLiteral("Empty expression"), QStringLiteral("empty expression"));
    static const QString allowed = QStringLiteral("0123456789.+-*/() ");
    // Letters are refused before parsing, so exponents such as "1e5" and function names count as
    // invalid characters, not as failed evaluations.
    for (const QChar c : expression)
        if (!allowed.contains(c))
            return failure(QStringLiteral("Invalid chars"), QStringLiteral("only basic arithmetic is allowed"));
    // The grammar has no blanks, so they are removed first. The temporary string lives until the
    // call returns, which is as long as the parser's view needs it. "(12.5 + 3) * 2" goes in as
    // "(12.5+3)*2", becomes 15.5*2 and returns "31".
    const std::optional<double> value = evaluateArithmetic(QString(expression).remove(QLatin1Char(' ')));
    if (!value)
        return failure(QStringLiteral("Could not evaluate"), QStringLiteral("evaluation failed"));
    const QString formatted = formatG(*value);
    return {true, formatted, compact({{QStringLiteral("expression"), expression}, {QStringLiteral("result"), formatted}})};
}

// Sends the query, waits for the reply and reduces the JSON answer to a few members. What is used
// after the wait is local to the coroutine, so no member of the object is read once it resumes.
QCoro::Task<ToolResult> BuiltInTools::toolWebSearch(QJsonObject arguments)
{
    const QPointer<QNetworkAccessManager> network = m_network;
    const QString query = stringArgument(arguments, QStringLiteral("query")).value_or(QString()).trimmed();
    if (query.isEmpty())
        co_return failure(QStringLiteral("Empty query"), QStringLiteral("empty query"));
    QUrl url = m_webSearchBaseURL;
    url.setQuery(QString::fromLatin1(queryItem("q", query) + "&format=json&no_html=1&skip_disambig=1"), QUrl::StrictMode);
    // A base address without a scheme is relative and is refused here, as is a missing network
    // manager, before a request is made.
    if (!url.isValid() || url.isRelative() || !network)
        co_return failure(QStringLiteral("Bad URL"), QStringLiteral("bad url"));

    QNetworkRequest request(url);
    request.setTransferTimeout(webSearchTimeoutMs);
    ScopedReply reply(network->get(request));
    co_await reply.finished();
    if (!reply.hasHttpResponse())
        co_return failure(QStringLiteral("Search failed"), reply->errorString());

    QJsonParseError parseError;
    // Text that is not JSON reports the parser's message, while valid JSON of another shape, such
    // as an array, is reported as a bad response.
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        co_return failure(QStringLiteral("Search failed"), parseError.errorString());
    if (!document.isObject())
        co_return failure(QStringLiteral("Bad response"), QStringLiteral("decode failed"));

    const QJsonObject answer = document.object();
    // A member that is missing or not a string reads as empty, so a sparse answer is still a
    // success.
    const QString abstractText = answer.value(QStringLiteral("AbstractText")).toString();
    const QString heading = answer.value(QStringLiteral("Heading")).toString();
    const QString abstractURL = answer.value(QStringLiteral("AbstractURL")).toString();
    QJsonArray related;
    const QJsonValue topics = answer.value(QStringLiteral("RelatedTopics"));
    const QJsonArray topicList = topics.toArray();
    // One entry that is not an object drops the whole related list. An empty list passes the test
    // and adds nothing.
    const bool allObjects = std::all_of(topicList.begin(), topicList.end(), [](const QJsonValue& v) { return v.isObject(); });
    if (topics.isArray() && allObjects) {
        // The limit counts entries looked at, not texts found: if two of the first five have no
        // "Text", three are returned.
        for (qsizetype i = 0; i < std::min<qsizetype>(5, topicList.size()); ++i) {
            const QJsonValue text = topicList.at(i).toObject().value(QStringLiteral("Text"));
            if (text.isString())
                related.append(text);
        }
    }

    // The summary prefers the abstract, cut to 120 characters, then the heading, then this fixed
    // text. The JSON carries the abstract uncut.
    QString summary = QStringLiteral("No instant answer");
    if (!abstractText.isEmpty())
        summary = GraphemeText::left(abstractText, 120);
    else if (!heading.isEmpty())
        summary = heading;
    co_return ToolResult {true, summary,
                          compact({{QStringLiteral("query"), query},
                                   {QStringLiteral("heading"), heading},
                                   {QStringLiteral("abstract"), abstractText},
                                   {QStringLiteral("url"), abstractURL},
                                   {QStringLiteral("related"), related}})};
}

QCoro::Task<ToolResult> BuiltInTools::toolFetchURL(QJsonObject arguments)
{
    const std::optional<QString> rawURL = stringArgument(arguments, QStringLiteral("url"));
    if (!rawURL)
        co_return failure(QStringLiteral("Bad URL"), QStringLiteral("url is required"));
    const PublicURLFetcher::Outcome outcome = co_await m_urlReader.fetch(*rawURL);
    if (!outcome.ok())
        co_return failure(QStringLiteral("Fetch failed"), outcome.errorText);

    // Refers into outcome, which stays alive in the coroutine until the return.
    const PublicURLFetcher::Result& page = *outcome.result;
    const QString json = compact({{QStringLiteral("status"), page.statusCode},
                                  {QStringLiteral("url"), page.finalURL.toString(QUrl::FullyEncoded)},
                                  {QStringLiteral("text"), pageText(page.data)}});
    // A status outside 200 to 299 marks the result as failed but still hands over the page: a 404
    // gives "HTTP 404" together with the body's text.
    co_return ToolResult {page.statusCode >= 200 && page.statusCode <= 299, QStringLiteral("HTTP %1").arg(page.statusCode), json};
}
