// SPDX-License-Identifier: GPL-3.0-or-later
// Tables on screen and on paper. A template's tables keep the widths their word processor gave
// them in twips, and a table as wide as a page is wider than the explanation window's box:
// on screen such a table is fitted to the box, its columns keeping their proportions, so that
// no figure hides behind a sideways scroll bar. The widths in twips stay with the table, and a
// copy laid out for paper takes them back.
#pragma once

class QTextDocument;

namespace nestwise {

// Fits every table of the document's top level that is wider than `width` (the width the
// document is laid out at, in pixels) to that width.
void fitTablesToWidth(QTextDocument& document, double width);

// Gives every fitted table of the document back the widths it had before it was fitted.
void restoreTableWidths(QTextDocument& document);

} // namespace nestwise
