#pragma once

#include <QString>

// A US dollar amount as the user's locale writes currency, with 2 or 3 fraction digits
// ("$0.05", "$0.125" in en_US) unless other bounds are given. The C locale reads as en_US.
namespace UsdAmountFormat {
QString format(double amount, int minimumFractionDigits = 2, int maximumFractionDigits = 3);
}
