/*
 * Turns numbers into text for the settings pages through ICU number formatters, with dollar
 * amounts handed on to UsdAmountFormat. A percentage or count first fetches a formatter for the
 * current default locale, then prints into a fixed buffer. A failure at either step yields empty
 * text, which the public functions replace with plain Qt formatting.
 */
#include "ui/settings/DisplayFormat.h"

#include "routing/UsdAmountFormat.h"

#include <QHash>
#include <QLocale>
#include <memory>
#include <type_traits>
#include <unicode/unum.h>

namespace DisplayFormat {
namespace {
struct FormatterDeleter {
    void operator()(UNumberFormat* formatter) const { unum_close(formatter); }
};
using Formatter = std::unique_ptr<UNumberFormat, FormatterDeleter>;

QByteArray currentLocaleName()
{
    const QLocale locale;
    // The C locale has no regional conventions, so it is swapped for en_US.
    return locale.language() == QLocale::C ? QByteArrayLiteral("en_US") : locale.name().toLatin1();
}

// Opening a formatter loads locale data: keep one per style and locale on each thread.
UNumberFormat* formatter(UNumberFormatStyle style)
{
    thread_local QHash<QByteArray, std::shared_ptr<UNumberFormat>> cache;
    const QByteArray locale = currentLocaleName();
    // The locale is part of the key, so a change of default locale selects another formatter
    // instead of a stale one.
    const QByteArray key = locale + '/' + QByteArray::number(int(style));
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    Formatter opened(unum_open(style, nullptr, 0, locale.constData(), nullptr, &status));
    // A failed open is not cached, so the next call tries again.
    if (U_FAILURE(status))
        return nullptr;
    unum_setAttribute(opened.get(), UNUM_MAX_FRACTION_DIGITS, 0);
    // QHash copies its values, hence shared ownership; the deleter must be passed along.
    std::shared_ptr<UNumberFormat> kept(opened.release(), FormatterDeleter());
    cache.insert(key, kept);
    return kept.get();
}

// `value` a double or a 64-bit integer; the empty text when the formatter fails.
template <typename Number>
QString formatted(UNumberFormat* format, Number value)
{
    if (!format)
        return {};
    UChar buffer[64];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    if constexpr (std::is_floating_point_v<Number>)
        length = unum_formatDouble(format, value, buffer, int32_t(std::size(buffer)), nullptr, &status);
    else
        length = unum_formatInt64(format, value, buffer, int32_t(std::size(buffer)), nullptr, &status);
    // Text longer than the 64-unit buffer counts as a failure too, so a truncated number is never
    // shown.
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}
}

QString percent(double fraction)
{
    const QString text = formatted(formatter(UNUM_PERCENT), fraction);
    return text.isEmpty() ? QString::number(qRound64(fraction * 100)) + QLatin1Char('%') : text;
}

QString integer(qint64 value)
{
    const QString text = formatted(formatter(UNUM_DECIMAL), int64_t(value));
    return text.isEmpty() ? QString::number(value) : text;
}

QString usd(double amount, int minimumFractionDigits, int maximumFractionDigits)
{
    return UsdAmountFormat::format(amount, minimumFractionDigits, maximumFractionDigits);
}
}
