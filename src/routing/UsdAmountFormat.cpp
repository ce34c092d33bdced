#include "routing/UsdAmountFormat.h"

#include <QLocale>
#include <unicode/unum.h>
#include <unicode/ustring.h>

namespace UsdAmountFormat {
QString format(double amount)
{
    const QLocale locale;
    const QByteArray localeName = locale.language() == QLocale::C ? QByteArrayLiteral("en_US") : locale.name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* formatter = unum_open(UNUM_CURRENCY, nullptr, 0, localeName.constData(), nullptr, &status);
    if (U_FAILURE(status)) {
        unum_close(formatter);
        return QStringLiteral("$") + QString::number(amount, 'f', 2);
    }
    const UChar usd[] = {u'U', u'S', u'D', 0};
    unum_setTextAttribute(formatter, UNUM_CURRENCY_CODE, usd, 3, &status);
    unum_setAttribute(formatter, UNUM_MIN_FRACTION_DIGITS, 2);
    unum_setAttribute(formatter, UNUM_MAX_FRACTION_DIGITS, 3);
    UChar buffer[64];
    const int32_t length = unum_formatDouble(formatter, amount, buffer, int32_t(std::size(buffer)), nullptr, &status);
    unum_close(formatter);
    if (U_FAILURE(status))
        return QStringLiteral("$") + QString::number(amount, 'f', 2);
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}
}
