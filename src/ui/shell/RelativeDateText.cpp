#include "ui/shell/RelativeDateText.h"

#include <QHash>
#include <QLocale>
#include <QPair>
#include <memory>
#include <unicode/ureldatefmt.h>

namespace RelativeDateText {
namespace {
struct FormatterDeleter {
    void operator()(URelativeDateTimeFormatter* formatter) const { ureldatefmt_close(formatter); }
};
using Formatter = std::unique_ptr<URelativeDateTimeFormatter, FormatterDeleter>;

// Opening a formatter loads locale data: one per thread until the locale changes, with the texts
// it has made (a list of thousands of dates says a few dozen different things).
struct Formatted {
    QLocale locale; // the default locale it was opened for
    QByteArray localeName;
    Formatter formatter;
    QHash<QPair<double, int>, QString> texts;
};

Formatted* formatter()
{
    // A list formats thousands of dates in a row: comparing locales is cheap, naming one is not.
    const QLocale locale;
    thread_local Formatted cached;
    if (cached.formatter && cached.locale == locale)
        return &cached;
    cached.locale = locale;
    const QByteArray name = locale.language() == QLocale::C ? QByteArrayLiteral("en_US") : locale.name().toLatin1();
    if (!cached.formatter || cached.localeName != name) {
        UErrorCode status = U_ZERO_ERROR;
        cached.formatter.reset(ureldatefmt_open(name.constData(), nullptr, UDAT_STYLE_SHORT,
                                                UDISPCTX_CAPITALIZATION_NONE, &status));
        if (U_FAILURE(status))
            cached.formatter.reset();
        cached.localeName = name;
        cached.texts.clear();
    }
    return cached.formatter ? &cached : nullptr;
}

// Whole calendar units from `from` to `to` (to >= from): years, then months, then weeks and days.
struct Offset {
    qint64 value;
    URelativeDateTimeUnit unit;
};

Offset largestUnit(const QDateTime& from, const QDateTime& to)
{
    int years = to.date().year() - from.date().year();
    if (years > 0 && from.addYears(years) > to)
        --years;
    if (years > 0)
        return {years, UDAT_REL_UNIT_YEAR};
    int months = (to.date().year() - from.date().year()) * 12 + to.date().month() - from.date().month();
    if (months > 0 && from.addMonths(months) > to)
        --months;
    if (months > 0)
        return {months, UDAT_REL_UNIT_MONTH};
    const qint64 seconds = from.secsTo(to);
    if (seconds >= 7 * 86400)
        return {seconds / (7 * 86400), UDAT_REL_UNIT_WEEK};
    if (seconds >= 86400)
        return {seconds / 86400, UDAT_REL_UNIT_DAY};
    if (seconds >= 3600)
        return {seconds / 3600, UDAT_REL_UNIT_HOUR};
    if (seconds >= 60)
        return {seconds / 60, UDAT_REL_UNIT_MINUTE};
    return {seconds, UDAT_REL_UNIT_SECOND};
}
}

QString format(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid() || !now.isValid())
        return QString();
    const bool past = date <= now;
    Offset offset = past ? largestUnit(date, now) : largestUnit(now, date);
    Formatted* fmt = formatter();
    if (!fmt)
        return QString();
    const double signedValue = past ? -double(offset.value) : double(offset.value);
    const QPair<double, int> key(signedValue, int(offset.unit));
    if (const auto known = fmt->texts.constFind(key); known != fmt->texts.constEnd())
        return *known;
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ureldatefmt_formatNumeric(fmt->formatter.get(), signedValue, offset.unit, buffer,
                                                     int32_t(std::size(buffer)), &status);
    if (U_FAILURE(status))
        return QString();
    const QString text(reinterpret_cast<const QChar*>(buffer), length);
    if (fmt->texts.size() < 4096)
        fmt->texts.insert(key, text);
    return text;
}
}
