// SPDX-License-Identifier: GPL-3.0-or-later
// What an entry box may hold: a text on one line, without line breaks or other control
// characters. Everything that puts a text into a box or stores one keeps to it, so a text never
// breaks a line of the estimates file or of a report.
#pragma once

#include <QString>

namespace nestwise {

// The text with its line breaks (line feed, carriage return, the Unicode line and paragraph
// separators) and other control characters left out; everything else stays as it was.
QString entryText(const QString& text);

// True when the text holds nothing that entryText would leave out.
bool isEntryText(const QString& text);

} // namespace nestwise
