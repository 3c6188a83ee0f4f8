// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryText.h"

#include <algorithm>

namespace nestwise {

namespace {

bool leftOut(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:       // C0 and C1 controls and DEL: line feed, tab, NEL, …
    case QChar::Separator_Line:      // U+2028
    case QChar::Separator_Paragraph: // U+2029
        return true;
    default:
        return false;
    }
}

} // namespace

QString entryText(const QString& text) {
    if (isEntryText(text)) return text;
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (!leftOut(c)) kept.append(c);
    return kept;
}

bool isEntryText(const QString& text) {
    return std::none_of(text.begin(), text.end(), leftOut);
}

} // namespace nestwise
