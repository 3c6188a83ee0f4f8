// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own RTF reader: it turns RTF source text, as word processors write it and as
// people edit it by hand, into a QTextDocument that a text view shows and prints. It reads the
// text with its paragraphs, line breaks, tabs and page breaks; bold, italic, underline, strike,
// font size, fonts from the font table (falling back on the font's family when the font is not
// installed) and text colours from the colour table; paragraph alignment, indents, spacing and
// tab stops. Bytes are read in the code page of their font's charset or \cpg, else the
// document's (the Windows, DOS and Mac pages and UTF-8); symbol fonts (Symbol, Wingdings and
// others, or any of charset 2) by their own tables, as the Unicode signs they show, drawn in the
// body font where they are Unicode's own. A byte-order mark before the header is skipped. Tables
// become tables, each cell with its own paragraphs, spanning the columns between its own edges
// (rows may divide a table differently) and merged with its neighbours as the source says,
// nested tables in their cells. A list paragraph whose bullet or
// number the source does not write out gets it from the list table or its own \pn numbering.
// Everything else (pictures, document information, style sheets, headers, footnotes, any
// group marked \* and binary data) is skipped.
//
// Bad input is read as far as it makes sense and then left: braces that do not balance, a file
// cut anywhere, groups nested without end, absurd parameters and binary lengths that run past
// the end never crash the reader, never loop and never make it hold more than the document
// itself; nor do thousands of code pages or fonts, or runs of blanks, make it take time out of
// proportion to the source. It keeps no recursion on the group depth: groups nested deeper than
// kMaxRtfGroupDepth hold no state of their own, and their text reads in the state of the
// deepest group. Like word processors, it reads a document up to the brace that closes it and
// leaves whatever follows (a brace too many, an end-of-file byte, a second document).
#pragma once

#include <cstddef>
#include <string_view>

class QTextDocument;

namespace nestwise {

inline constexpr int kMaxRtfGroupDepth = 1000;

struct RtfReadResult {
    // The source began with "{\rtf" (after blanks or a byte-order mark) and its outermost group
    // closed: the document was not cut short.
    bool wellFormed = false;
    // How many bytes of the source were read: up to the brace that closed the document, when it
    // closed.
    std::size_t read = 0;
};

// Replaces the document's content by what the RTF source holds.
RtfReadResult readRtf(std::string_view source, QTextDocument& document);

} // namespace nestwise
