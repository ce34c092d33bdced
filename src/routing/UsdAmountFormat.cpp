/*
 * Formats dollar amounts through an ICU currency formatter, with a plain "$" text as the fallback.
 * format() builds a key from the locale name and the digit bounds, reopens the thread's cached
 * formatter when that key changes, then formats into a fixed stack buffer. The cache is per
 * thread, so it needs no lock.
 */
#include "routing/UsdAmountFormat.h"

#include <QLocale>
#include <memory>
#include <unicode/unum.h>

namespace UsdAmountFormat {
namespace {
// Lets unique_ptr close the ICU handle, also when a later setup step fails.
struct FormatterDeleter {
    void operator()(UNumberFormat* formatter) const { unum_close(formatter); }
};
using Formatter = std::unique_ptr<UNumberFormat, FormatterDeleter>;

Formatter makeFormatter(const QByteArray& localeName, int minimumFractionDigits, int maximumFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    Formatter formatter(unum_open(UNUM_CURRENCY, nullptr, 0, localeName.constData(), nullptr, &status));
    if (U_FAILURE(status))
        return nullptr;
    // The currency is set apart from the locale, so a German locale still formats dollars, not
    // euros.
    const UChar usd[] = {u'U', u'S', u'D', 0};
    unum_setTextAttribute(formatter.get(), UNUM_CURRENCY_CODE, usd, 3, &status);
    unum_setAttribute(formatter.get(), UNUM_MIN_FRACTION_DIGITS, minimumFractionDigits);
    unum_setAttribute(formatter.get(), UNUM_MAX_FRACTION_DIGITS, maximumFractionDigits);
    return U_FAILURE(status) ? nullptr : std::move(formatter);
}
}

QString format(double amount, int minimumFractionDigits, int maximumFractionDigits)
{
    const QLocale locale;
    const QByteArray localeName = locale.language() == QLocale::C ? QByteArrayLiteral("en_US") : locale.name().toLatin1();
    const QByteArray key = localeName + '/' + QByteArray::number(minimumFractionDigits) + '-' + QByteArray::number(maximumFractionDigits);
    // Opening a formatter loads locale data: keep one per thread until the locale changes.
    thread_local QByteArray cachedLocale;
    thread_local Formatter cached;
    // A failed open leaves cached null, so the next call tries again.
    if (!cached || cachedLocale != key) {
        cached = makeFormatter(localeName, minimumFractionDigits, maximumFractionDigits);
        cachedLocale = key;
    }
    UChar buffer[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        cached ? unum_formatDouble(cached.get(), amount, buffer, int32_t(std::size(buffer)), nullptr, &status) : 0;
    // A result longer than the 64 units also ends here, since ICU reports the overflow as a
    // failure. With 3 maximum digits, 0.5 then reads "$0.500".
    if (!cached || U_FAILURE(status))
        return QStringLiteral("$") + QString::number(amount, 'f', maximumFractionDigits);
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}
}
