/*
 * Builds label and value rows describing a message and the model in use. The message rows are
 * measured from its text, with characters and words both counted over grapheme clusters, and its
 * date is formatted by ICU with Qt as the fallback. The model rows come from plain values; the
 * overload taking an engine only reads those values and passes them on. Nothing is cached, so each
 * call computes its rows afresh.
 */
#include "ui/chat/ResponseDetails.h"

#include "chat/providers/AnthropicProvider.h"
#include "engine/AgentEngine.h"
#include "markdown/GraphemeWalker.h"

#include <QLocale>
#include <memory>
#include <unicode/udat.h>

namespace ResponseDetails {
namespace {
QVariantMap row(const QString& label, const QString& value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

bool separates(char32_t codePoint)
{
    return QChar::isSpace(codePoint) || (codePoint >= 0x0A && codePoint <= 0x0D) || codePoint == 0x85 || codePoint == 0x2028 ||
           codePoint == 0x2029;
}

// Lets unique_ptr close the ICU handle on every return path of dateText.
struct FormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
}

qsizetype characterCount(const QString& text) { return GraphemeWalker(text).count(); }

// A word is a run of clusters between separators, whatever they contain. "one  two - 3" gives 4:
// the double space starts no extra word, and the lone dash counts as one.
qsizetype wordCount(const QString& text)
{
    GraphemeWalker walker(text);
    qsizetype words = 0;
    bool inWord = false;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = walker.next(at);
        // A cluster is a separator by its first code point (a space carrying a mark still is one).
        const char32_t first = QStringView(text).mid(at, end - at).toUcs4().value(0);
        if (separates(first)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
        at = end;
    }
    return words;
}

QString dateText(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale;
    // Qt's C locale has no language or region to pass to ICU, so US English stands in for it.
    const QByteArray name = locale.language() == QLocale::C ? QByteArrayLiteral("en_US") : locale.name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes the time style first: short time, medium date. The null zone means the default
    // time zone, and no pattern is given.
    std::unique_ptr<UDateFormat, FormatCloser> format(
        udat_open(UDAT_SHORT, UDAT_MEDIUM, name.constData(), nullptr, -1, nullptr, -1, &status));
    if (U_FAILURE(status) || !format)
        return QLocale::system().toString(date, QLocale::ShortFormat);
    UChar buffer[128];
    status = U_ZERO_ERROR;
    const int32_t length = udat_format(format.get(), UDate(date.toMSecsSinceEpoch()), buffer, int32_t(std::size(buffer)), nullptr, &status);
    // A text too long for the buffer is reported as a failure too, so a cut-off date is never
    // returned.
    if (U_FAILURE(status))
        return QLocale::system().toString(date, QLocale::ShortFormat);
    // The length is passed because ICU adds no terminator when the text fills the buffer exactly.
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

QVariantList responseRows(const ChatMessage& message)
{
    QVariantList rows{row(QStringLiteral("Characters"), QString::number(characterCount(message.text))),
                      row(QStringLiteral("Words"), QString::number(wordCount(message.text))),
                      row(QStringLiteral("Date"), dateText(message.date))};
    if (message.feedback) {
        QString value = rawValue(*message.feedback);
        // Capitalises the raw value for display, "good" to "Good"; it relies on that value not
        // being empty.
        value[0] = value[0].toUpper();
        rows.append(row(QStringLiteral("Feedback"), value));
    }
    return rows;
}

QVariantList modelRows(const QList<std::shared_ptr<LLMProvider>>& providers, const QString& activeProviderID,
                       const QString& selectedModel, const std::optional<RoutingDecision>& decision)
{
    QString provider;
    for (const auto& candidate : providers) {
        if (candidate->id() == activeProviderID) {
            provider = candidate->displayName();
            break;
        }
    }
    // Covers both an id that matches no provider and a match whose display name is empty.
    if (provider.isEmpty())
        provider = AnthropicProvider().displayName();
    QVariantList rows{row(QStringLiteral("Provider"), provider), row(QStringLiteral("Model"), selectedModel)};
    // Without a routing decision both rows are left out; with a decision but no context plan,
    // Context shows a dash.
    if (decision) {
        rows.append(row(QStringLiteral("Routed"), decision->modelID));
        rows.append(row(QStringLiteral("Context"),
                        decision->contextPlan ? userLabel(decision->contextPlan->strategy) : QStringLiteral("\u2014")));
    }
    return rows;
}

QVariantList modelRows(AgentEngine& engine)
{
    return modelRows(engine.availableProviders(), engine.activeProviderID(), engine.selectedModel(), engine.lastRoutingDecision());
}
}
