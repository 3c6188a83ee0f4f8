// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader's code pages: which byte stands for which character in a font's charset or
// \cpg, or in the document's own page, and the tables of the symbol fonts (Symbol, Wingdings
// and the other fonts of signs), whose bytes read as the Unicode signs they show. Each page is
// made once, as a table of its 256 bytes where it has one byte a character, or as the name of
// the encoding that decodes its runs of bytes where it has more.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace nestwise::rtf {

// One code page's way from bytes to characters. Single-byte pages decode by table; the others
// gather consecutive bytes and decode them together.
struct Codepage {
    int number = 0;
    bool multiByte = false;
    bool symbol = false; // a symbol font's table, which covers the ASCII bytes too
    std::array<char16_t, 256> table{};
    QByteArray encodingName;
};

// Fonts whose characters are pictures and signs, not letters: their bytes are read by a table
// of their own, whatever the code page. Symbol's and Wingdings' characters have Unicode
// equivalents; those of any other symbol font are kept where such fonts put them, in the
// private-use area at U+F000 plus the byte.
inline constexpr int kSymbolFont = -1;
inline constexpr int kWingdingsFont = -2;
inline constexpr int kOtherSymbolFont = -3;

// The number of the page a code page number reads as: itself when the reader knows it, else
// Windows-1252. Keeping unknown numbers as that page lets thousands of them share one table.
int knownCodepage(int codepage);

// The code page a font's \fcharset stands for; 0 leaves the document's own.
int codepageForCharset(int charset);

// The symbol table a font's name calls for, or 0 for a font of letters.
int symbolFontByName(const QString& name);

// The page of a number (a known code page number, or one of the symbol fonts above), with its
// table made.
Codepage makeCodepage(int number);

} // namespace nestwise::rtf
