// SPDX-License-Identifier: GPL-3.0-or-later
// The few ways the chance window and its printout write figures: money and counts in the
// program's own formats, and a share as the person typed it in percent.
#pragma once

#include "EngineText.h"
#include "Format.h"

#include <QString>

namespace nestwise::chancetext {

inline QString money(double v) {
    return qs(formatNumber(v, kMoney));
}
inline QString count(double v) {
    return qs(formatNumber(v, "###,###,##0"));
}
// A fraction in percent as typed: "20", "12.5", never "20.000".
inline QString percent(double fraction) {
    QString text = qs(formatNumber(fraction * 100, "##0.###"));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text;
}

} // namespace nestwise::chancetext
