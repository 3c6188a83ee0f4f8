// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: one pass over the source with an explicit stack of group states. Text is
// gathered into runs of one character format and written to the document a run at a time; a
// paragraph's format is the one in force at its end, as RTF defines it.
#include "RtfReader.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace nestwise {

namespace {

// Layout positions are given in twips; the document lays out in logical pixels of 1/96 inch.
constexpr double kTwipsPerPixel = 15;
// Limits that keep hand-edited values within what a page can show.
constexpr int kMaxTwips = 31680; // 22 inches
constexpr int kMaxHalfPoints = 3276;
constexpr int kDefaultHalfPoints = 24;
// A control word has at most 32 letters; longer runs of letters are no word we know.
constexpr std::size_t kMaxWordLength = 32;
constexpr int kMaxUnicodeSkip = 16;

enum class Dest : std::uint8_t {
    Text,
    FontTable,
    ColorTable,
    Skip,
    ListTable,     // the list table: how each list's levels are numbered or bulleted
    ListOverrides, // the list override table: which list each \ls number stands for
    LevelText,     // a list level's text, with the places of its numbers
    Pn,            // a paragraph's own numbering (\pn)
    PnBefore,      // the text before its number or bullet
    PnAfter,       // the text after it
};

enum class Family : std::uint8_t { Any, Roman, Swiss, Modern, Script, Decor, Tech };

struct CharState {
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    int color = 0; // 0: the automatic colour
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    std::int8_t vertical = 0; // 1 superscript, -1 subscript
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    // The paragraph's table nesting: \intbl puts it in a table, \itap says how deep.
    bool inTable = false;
    int tableLevel = 0;
    // The paragraph's list: its \ls number and \ilvl level, or its own \pn numbering (an
    // index into the reader's numberings, from 1).
    int list = 0;
    int level = 0;
    int pn = 0;
    int depth() const { return std::max(tableLevel, inTable ? 1 : 0); }
    bool operator==(const ParaState&) const = default;
};

struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int unicodeSkip = 1;
    // The group began with \*: the destination it names is skipped unless the reader knows it.
    bool starred = false;
    Dest beforeStar = Dest::Text;
    // The group is (in) the properties of a nested table's row.
    bool nestProps = false;
    // The group is (in) a paragraph's list text, as the word processor wrote it out.
    bool listText = false;
};

// One character of a list level's text: a byte, read in the level's font, or a Unicode
// character. Bytes below 9 stand for the numbers of the levels.
struct LevelChar {
    char16_t c;
    bool byte;
    bool operator==(const LevelChar&) const = default;
};

constexpr std::size_t kMaxLevelText = 32;
constexpr int kMaxLevels = 9;

// How a list level, or a paragraph's own numbering, makes its bullet or number.
struct Numbering {
    int format = 0; // 0 decimal, 1 and 2 Roman, 3 and 4 letters, 22 two digits, 23 bullet
    int start = 1;
    int follow = 0;                // 0 a tab, 1 a blank, 2 nothing after the text
    int font = -1;                 // -1: the paragraph's
    std::vector<LevelChar> text;   // a list level's text, with its numbers' places
    std::vector<LevelChar> before; // a \pn numbering's text before and after its number
    std::vector<LevelChar> after;
    bool bullet = false; // a \pn bullet
    bool operator==(const Numbering&) const = default;
};

struct ListDef {
    int id = 0;
    std::vector<Numbering> levels;
};

// A number as a list format writes it.
QString numberText(int n, int format) {
    switch (format) {
    case 1:
    case 2: {
        if (n <= 0 || n >= 4000) break;
        static constexpr std::pair<int, const char*> kRoman[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        QString roman;
        for (const auto& [value, digits] : kRoman)
            for (; n >= value; n -= value)
                roman += QLatin1StringView(digits);
        return format == 1 ? roman.toUpper() : roman;
    }
    case 3:
    case 4: {
        if (n <= 0) break;
        QString letters;
        for (; n > 0; n = (n - 1) / 26)
            letters.prepend(QChar(u'a' + (n - 1) % 26));
        return format == 3 ? letters.toUpper() : letters;
    }
    case 22:
        return n < 10 && n >= 0 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
    case 23:
    case 255:
        return {};
    default:
        break;
    }
    return QString::number(n);
}

// Tables: nested at most this deep; at most this many columns (as word processors allow).
constexpr int kMaxTableDepth = 16;
constexpr int kMaxColumns = 63;
constexpr int kMaxTableRows = 1024;

// The definition of a table row: its cells' right edges, the space between cells, borders and
// the row's place on the line.
struct RowDef {
    std::vector<int> cellx;
    int left = 0;
    int gap = -1; // -1: none given
    bool border = false;
    int align = 0; // 0 left, 1 centre, 2 right
    bool nested = false;
};

struct Font {
    QStringList families;
    QFont::StyleHint hint = QFont::AnyStyle;
    int codepage = 0;    // 0: the document's code page
    int familiesKey = 0; // the same for fonts of the same families, and only for them
};

// A format property of the reader's own that holds a font's families key. The document finds a
// format again by its hash, and it hashes every list of font families alike: without a
// property that tells fonts apart, each format of a document that uses thousands of fonts would
// be compared with every format before it.
constexpr int kFamiliesKeyProperty = QTextFormat::UserProperty + 1;

// One code page's way from bytes to characters. Single-byte pages decode by table; the others
// gather consecutive bytes and decode them together.
struct Codepage {
    int number = 0;
    bool multiByte = false;
    bool symbol = false; // a symbol font's table, which covers the ASCII bytes too
    std::array<char16_t, 256> table{};
    QByteArray encodingName;
};

// The code pages the reader knows by name; any other number reads as Windows-1252. The Mac
// pages of East Asia extend the standard encodings they are named after, and read as those.
struct KnownCodepage {
    int number;
    const char* encoding;
    bool multiByte = false;
};

constexpr KnownCodepage kKnownCodepages[] = {
    {437, "IBM437"},          {850, "IBM850"},
    {852, "IBM852"},          {866, "IBM866"},
    {874, "windows-874"},     {932, "Shift_JIS", true},
    {936, "GBK", true},       {949, "windows-949", true},
    {950, "Big5", true},      {1250, "windows-1250"},
    {1251, "windows-1251"},   {1252, "windows-1252"},
    {1253, "windows-1253"},   {1254, "windows-1254"},
    {1255, "windows-1255"},   {1256, "windows-1256"},
    {1257, "windows-1257"},   {1258, "windows-1258"},
    {10000, "macintosh"},     {10001, "Shift_JIS", true},
    {10002, "Big5", true},    {10003, "EUC-KR", true},
    {10006, "x-mac-greek"},   {10007, "x-mac-cyrillic"},
    {10008, "GB2312", true},  {10029, "x-mac-centraleurroman"},
    {10081, "x-mac-turkish"}, {65001, "UTF-8", true},
};

const KnownCodepage* knownCodepageOf(int codepage) {
    for (const KnownCodepage& known : kKnownCodepages)
        if (known.number == codepage) return &known;
    return nullptr;
}

int knownCodepage(int codepage) {
    return knownCodepageOf(codepage) ? codepage : 1252;
}

// Fonts whose characters are pictures and signs, not letters: their bytes are read by a table
// of their own, whatever the code page. Symbol's and Wingdings' characters have Unicode
// equivalents; those of any other symbol font are kept where such fonts put them, in the
// private-use area at U+F000 plus the byte.
constexpr int kSymbolFont = -1;
constexpr int kWingdingsFont = -2;
constexpr int kOtherSymbolFont = -3;

// The code page a font's \fcharset stands for; 0 leaves the document's own. Charset 0 is the
// ANSI character set, Windows-1252, whatever code page the document names.
int codepageForCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return kOtherSymbolFont;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// The symbol table a font's name calls for, or 0 for a font of letters.
int symbolFontByName(const QString& name) {
    const auto is = [&](const char* known) {
        return name.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0;
    };
    if (is("Symbol")) return kSymbolFont;
    if (is("Wingdings")) return kWingdingsFont;
    for (const char* other : {"Wingdings 2", "Wingdings 3", "Webdings", "Marlett", "MT Extra",
                              "Zapf Dingbats", "ZapfDingbats", "Monotype Sorts"})
        if (is(other)) return kOtherSymbolFont;
    return 0;
}

// Symbol's characters from 0x20 on (0x80 to 0x9F and 0xF0 hold none).
constexpr char16_t kSymbolChars[224] = {
    // 0x20
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B', u'(', u')', u'\u2217', u'+',
    u',', u'\u2212', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393',
    u'\u0397', u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    // 0x50
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9',
    u'\u039E', u'\u03A8', u'\u0396', u'[', u'\u2234', u']', u'\u22A5', u'_',
    // 0x60
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3',
    u'\u03B7', u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    // 0x70
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9',
    u'\u03BE', u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C', 0,
    // 0x80, 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663',
    u'\u2666', u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022',
    u'\u00F7', u'\u2260', u'\u2261', u'\u2248', u'\u2026', u'\u23D0', u'\u23AF', u'\u21B5',
    // 0xC0
    u'\u2135', u'\u2111', u'\u211C', u'\u2118', u'\u2297', u'\u2295', u'\u2205', u'\u2229',
    u'\u222A', u'\u2283', u'\u2287', u'\u2284', u'\u2282', u'\u2286', u'\u2208', u'\u2209',
    // 0xD0
    u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F', u'\u221A', u'\u22C5',
    u'\u00AC', u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2', u'\u21D3',
    // 0xE0
    u'\u25CA', u'\u2329', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', u'\u239B', u'\u239C',
    u'\u239D', u'\u23A1', u'\u23A2', u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA',
    // 0xF0
    0, u'\u232A', u'\u222B', u'\u2320', u'\u23AE', u'\u2321', u'\u239E', u'\u239F', u'\u23A0',
    u'\u23A4', u'\u23A5', u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD', 0};

// The Wingdings characters a person uses in running text and as bullets: hands, marks,
// circled digits, bullets, squares, diamonds, stars, arrows and check boxes.
constexpr std::pair<std::uint8_t, char16_t> kWingdingsChars[] = {
    {0x22, u'\u2702'}, {0x23, u'\u2701'}, {0x28, u'\u260E'}, {0x29, u'\u2706'}, {0x2A, u'\u2709'},
    {0x36, u'\u231B'}, {0x3E, u'\u2707'}, {0x3F, u'\u270D'}, {0x41, u'\u270C'}, {0x45, u'\u261C'},
    {0x46, u'\u261E'}, {0x47, u'\u261D'}, {0x48, u'\u261F'}, {0x4A, u'\u263A'}, {0x4C, u'\u2639'},
    {0x4E, u'\u2620'}, {0x51, u'\u2708'}, {0x52, u'\u263C'}, {0x54, u'\u2744'}, {0x56, u'\u271E'},
    {0x58, u'\u2720'}, {0x59, u'\u2721'}, {0x5A, u'\u262A'}, {0x5B, u'\u262F'}, {0x5C, u'\u0950'},
    {0x5D, u'\u2638'}, {0x5E, u'\u2648'}, {0x5F, u'\u2649'}, {0x60, u'\u264A'}, {0x61, u'\u264B'},
    {0x62, u'\u264C'}, {0x63, u'\u264D'}, {0x64, u'\u264E'}, {0x65, u'\u264F'}, {0x66, u'\u2650'},
    {0x67, u'\u2651'}, {0x68, u'\u2652'}, {0x69, u'\u2653'}, {0x6C, u'\u25CF'}, {0x6D, u'\u274D'},
    {0x6E, u'\u25A0'}, {0x6F, u'\u25A1'}, {0x71, u'\u2751'}, {0x72, u'\u2752'}, {0x73, u'\u2B27'},
    {0x74, u'\u29EB'}, {0x75, u'\u25C6'}, {0x76, u'\u2756'}, {0x77, u'\u2B25'}, {0x78, u'\u2327'},
    {0x7A, u'\u2318'}, {0x80, u'\u24EA'}, {0x81, u'\u2460'}, {0x82, u'\u2461'}, {0x83, u'\u2462'},
    {0x84, u'\u2463'}, {0x85, u'\u2464'}, {0x86, u'\u2465'}, {0x87, u'\u2466'}, {0x88, u'\u2467'},
    {0x89, u'\u2468'}, {0x8A, u'\u2469'}, {0x8B, u'\u24FF'}, {0x8C, u'\u2776'}, {0x8D, u'\u2777'},
    {0x8E, u'\u2778'}, {0x8F, u'\u2779'}, {0x90, u'\u277A'}, {0x91, u'\u277B'}, {0x92, u'\u277C'},
    {0x93, u'\u277D'}, {0x94, u'\u277E'}, {0x95, u'\u277F'}, {0x9E, u'\u00B7'}, {0x9F, u'\u2022'},
    {0xA0, u'\u25AA'}, {0xA1, u'\u25CB'}, {0xA4, u'\u25C9'}, {0xA5, u'\u25CE'}, {0xA7, u'\u25AA'},
    {0xA8, u'\u25FB'}, {0xAA, u'\u2726'}, {0xAB, u'\u2605'}, {0xAC, u'\u2736'}, {0xAD, u'\u2734'},
    {0xAE, u'\u2739'}, {0xAF, u'\u2735'}, {0xB1, u'\u2316'}, {0xB2, u'\u27E1'}, {0xB3, u'\u2311'},
    {0xB5, u'\u272A'}, {0xB6, u'\u2730'}, {0xD5, u'\u232B'}, {0xD6, u'\u2326'}, {0xD8, u'\u27A2'},
    {0xDF, u'\u2190'}, {0xE0, u'\u2192'}, {0xE1, u'\u2191'}, {0xE2, u'\u2193'}, {0xE3, u'\u2196'},
    {0xE4, u'\u2197'}, {0xE5, u'\u2199'}, {0xE6, u'\u2198'}, {0xE7, u'\u2B05'}, {0xE8, u'\u27A1'},
    {0xE9, u'\u2B06'}, {0xEA, u'\u2B07'}, {0xEB, u'\u2B09'}, {0xEC, u'\u2B08'}, {0xED, u'\u2B0B'},
    {0xEE, u'\u2B0A'}, {0xEF, u'\u21E6'}, {0xF0, u'\u21E8'}, {0xF1, u'\u21E7'}, {0xF2, u'\u21E9'},
    {0xF3, u'\u2B04'}, {0xF4, u'\u21F3'}, {0xF5, u'\u2B00'}, {0xF6, u'\u2B01'}, {0xF7, u'\u2B03'},
    {0xF8, u'\u2B02'}, {0xFB, u'\u2718'}, {0xFC, u'\u2714'}, {0xFD, u'\u2612'}, {0xFE, u'\u2611'}};

// A symbol font's character for each byte: by its table where it has one, else the byte's
// private-use place.
std::array<char16_t, 256> symbolTable(int font) {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<char16_t>(b < 0x20 ? b : 0xF000 + b);
    if (font == kSymbolFont) {
        for (int b = 0x20; b < 256; ++b)
            if (const char16_t c = kSymbolChars[b - 0x20]; c != 0)
                table[static_cast<std::size_t>(b)] = c;
    } else if (font == kWingdingsFont) {
        table[0x20] = u' ';
        for (const auto& [byte, c] : kWingdingsChars)
            table[byte] = c;
    } else {
        table[0x20] = u' ';
    }
    return table;
}

// The control words the reader acts on.
enum class Word {
    Unknown,
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    FontTable,
    ColorTable,
    SkipDest,
    Par,
    Line,
    Tab,
    Page,
    Cell,
    NestCell,
    Row,
    NestRow,
    InTable,
    TableLevel,
    RowDefault,
    CellEdge,
    RowGap,
    RowLeft,
    RowLeftAligned,
    RowCentred,
    RowRightAligned,
    CellBorder,
    NoBorder,
    Border,
    NestTableProps,
    ListTable,
    ListOverrideTable,
    List,
    ListLevel,
    LevelFormat,
    LevelStart,
    LevelFollow,
    LevelText,
    ListId,
    ListOverride,
    ListNumber,
    ListLevelNumber,
    ListText,
    Pn,
    PnBullet,
    PnBody,
    PnFormat,
    PnStart,
    PnFont,
    PnBefore,
    PnAfter,
    Pard,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    FontSize,
    FontNumber,
    Color,
    Highlight,
    Super,
    Sub,
    NoSuperSub,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    Unicode,
    UnicodeSkip,
    Bin,
    FamilyNil,
    FamilyRoman,
    FamilySwiss,
    FamilyModern,
    FamilyScript,
    FamilyDecor,
    FamilyTech,
    FamilyBidi,
    Charset,
    Cpg,
    Red,
    Green,
    Blue,
    Char, // a word that stands for one character
};

struct WordInfo {
    Word word;
    char16_t ch = 0;
};

// The control words by name, built once; every control word in the source is looked up.
using WordTable = std::unordered_map<std::string_view, WordInfo>;

const WordTable& words() {
    static const WordTable table = [] {
        WordTable t{
            {"rtf", {Word::Rtf}},
            {"ansi", {Word::Ansi}},
            {"mac", {Word::Mac}},
            {"pc", {Word::Pc}},
            {"pca", {Word::Pca}},
            {"ansicpg", {Word::AnsiCpg}},
            {"deff", {Word::Deff}},
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColorTable}},
            {"par", {Word::Par}},
            {"sect", {Word::Par}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"page", {Word::Page}},
            {"cell", {Word::Cell}},
            {"nestcell", {Word::NestCell}},
            {"row", {Word::Row}},
            {"nestrow", {Word::NestRow}},
            {"intbl", {Word::InTable}},
            {"itap", {Word::TableLevel}},
            {"trowd", {Word::RowDefault}},
            {"cellx", {Word::CellEdge}},
            {"trgaph", {Word::RowGap}},
            {"trleft", {Word::RowLeft}},
            {"trql", {Word::RowLeftAligned}},
            {"trqc", {Word::RowCentred}},
            {"trqr", {Word::RowRightAligned}},
            {"clbrdrt", {Word::CellBorder}},
            {"clbrdrl", {Word::CellBorder}},
            {"clbrdrb", {Word::CellBorder}},
            {"clbrdrr", {Word::CellBorder}},
            {"brdrnone", {Word::NoBorder}},
            {"brdrnil", {Word::NoBorder}},
            {"brdrs", {Word::Border}},
            {"brdrth", {Word::Border}},
            {"brdrdb", {Word::Border}},
            {"brdrdot", {Word::Border}},
            {"brdrdash", {Word::Border}},
            {"brdrhair", {Word::Border}},
            {"brdrsh", {Word::Border}},
            {"nesttableprops", {Word::NestTableProps}},
            {"listtable", {Word::ListTable}},
            {"listoverridetable", {Word::ListOverrideTable}},
            {"list", {Word::List}},
            {"listlevel", {Word::ListLevel}},
            {"levelnfc", {Word::LevelFormat}},
            {"levelnfcn", {Word::LevelFormat}},
            {"levelstartat", {Word::LevelStart}},
            {"levelfollow", {Word::LevelFollow}},
            {"leveltext", {Word::LevelText}},
            {"listid", {Word::ListId}},
            {"listoverride", {Word::ListOverride}},
            {"ls", {Word::ListNumber}},
            {"ilvl", {Word::ListLevelNumber}},
            {"listtext", {Word::ListText}},
            {"pntext", {Word::ListText}},
            {"pn", {Word::Pn}},
            {"pnlvlblt", {Word::PnBullet}},
            {"pnlvlbody", {Word::PnBody}},
            {"pnlvl", {Word::PnBody}},
            {"pndec", {Word::PnFormat, 0}},
            {"pnucrm", {Word::PnFormat, 1}},
            {"pnlcrm", {Word::PnFormat, 2}},
            {"pnucltr", {Word::PnFormat, 3}},
            {"pnlcltr", {Word::PnFormat, 4}},
            {"pnstart", {Word::PnStart}},
            {"pnf", {Word::PnFont}},
            {"pntxtb", {Word::PnBefore}},
            {"pntxta", {Word::PnAfter}},
            {"pard", {Word::Pard}},
            {"plain", {Word::Plain}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ul", {Word::Underline}},
            {"uld", {Word::Underline}},
            {"uldash", {Word::Underline}},
            {"uldashd", {Word::Underline}},
            {"uldashdd", {Word::Underline}},
            {"uldb", {Word::Underline}},
            {"ulth", {Word::Underline}},
            {"ulw", {Word::Underline}},
            {"ulwave", {Word::Underline}},
            {"ulnone", {Word::UnderlineNone}},
            {"strike", {Word::Strike}},
            {"striked", {Word::Strike}},
            {"v", {Word::Hidden}},
            {"fs", {Word::FontSize}},
            {"f", {Word::FontNumber}},
            {"cf", {Word::Color}},
            {"highlight", {Word::Highlight}},
            {"cb", {Word::Highlight}},
            {"super", {Word::Super}},
            {"sub", {Word::Sub}},
            {"nosupersub", {Word::NoSuperSub}},
            {"ql", {Word::AlignLeft}},
            {"qc", {Word::AlignCenter}},
            {"qr", {Word::AlignRight}},
            {"qj", {Word::AlignJustify}},
            {"qd", {Word::AlignJustify}},
            {"li", {Word::LeftIndent}},
            {"ri", {Word::RightIndent}},
            {"fi", {Word::FirstIndent}},
            {"sb", {Word::SpaceBefore}},
            {"sa", {Word::SpaceAfter}},
            {"u", {Word::Unicode}},
            {"uc", {Word::UnicodeSkip}},
            {"bin", {Word::Bin}},
            {"fnil", {Word::FamilyNil}},
            {"froman", {Word::FamilyRoman}},
            {"fswiss", {Word::FamilySwiss}},
            {"fmodern", {Word::FamilyModern}},
            {"fscript", {Word::FamilyScript}},
            {"fdecor", {Word::FamilyDecor}},
            {"ftech", {Word::FamilyTech}},
            {"fbidi", {Word::FamilyBidi}},
            {"fcharset", {Word::Charset}},
            {"cpg", {Word::Cpg}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"emdash", {Word::Char, u'\u2014'}},
            {"endash", {Word::Char, u'\u2013'}},
            {"bullet", {Word::Char, u'\u2022'}},
            {"lquote", {Word::Char, u'\u2018'}},
            {"rquote", {Word::Char, u'\u2019'}},
            {"ldblquote", {Word::Char, u'\u201C'}},
            {"rdblquote", {Word::Char, u'\u201D'}},
            {"emspace", {Word::Char, u'\u2003'}},
            {"enspace", {Word::Char, u'\u2002'}},
            {"qmspace", {Word::Char, u'\u2005'}},
        };
        // Destinations whose content is not part of the shown text.
        for (std::string_view skipped :
             {"info",         "stylesheet",   "pict",      "object",
              "header",       "headerl",      "headerr",   "headerf",
              "footer",       "footerl",      "footerr",   "footerf",
              "footnote",     "levelnumbers", "listname",  "pnseclvl",
              "revtbl",       "rsidtbl",      "generator", "filetbl",
              "xmlnstbl",     "pgdsctbl",     "themedata", "colorschememapping",
              "latentstyles", "datastore",    "fldinst",   "nonesttables",
              "bkmkstart",    "bkmkend",      "xe",        "tc",
              "txe",          "annotation",   "atnid",     "atnauthor",
              "nonshppict",   "shp",          "shpinst",   "do",
              "userprops",    "docvar",       "template",  "ftnsep",
              "ftnsepc",      "ftncn",        "aftnsep",   "aftnsepc",
              "aftncn",       "private",      "fchars",    "lchars",
              "mmathPr",      "objdata",      "falt",      "panose",
              "title",        "author",       "operator",  "comment"})
            t.emplace(skipped, WordInfo{Word::SkipDest});
        return t;
    }();
    return table;
}

QFont::StyleHint hintFor(Family family) {
    switch (family) {
    case Family::Roman:
        return QFont::Serif;
    case Family::Swiss:
        return QFont::SansSerif;
    case Family::Modern:
        return QFont::Monospace;
    case Family::Script:
        return QFont::Cursive;
    case Family::Decor:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// The generic family that fontconfig resolves to an installed font when the named one is not.
QString genericFamilyFor(Family family) {
    switch (family) {
    case Family::Roman:
        return QStringLiteral("serif");
    case Family::Swiss:
        return QStringLiteral("sans-serif");
    case Family::Modern:
        return QStringLiteral("monospace");
    case Family::Script:
        return QStringLiteral("cursive");
    case Family::Decor:
        return QStringLiteral("fantasy");
    default:
        return {};
    }
}

int clamp(std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What each byte is to the reader's scans, looked up once per byte.
enum CharClass : std::uint8_t {
    kLetter = 1,
    kDigit = 2,
    kSpecial = 4, // a byte that ends plain text: a backslash or a brace
};

constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 'a'; c <= 'z'; ++c)
        classes[static_cast<std::size_t>(c)] = kLetter;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[static_cast<std::size_t>(c)] = kLetter;
    for (int c = '0'; c <= '9'; ++c)
        classes[static_cast<std::size_t>(c)] = kDigit;
    for (char c : {'\\', '{', '}'})
        classes[static_cast<unsigned char>(c)] = kSpecial;
    return classes;
}();

bool is(char c, CharClass charClass) {
    return (kCharClasses[static_cast<unsigned char>(c)] & charClass) != 0;
}

bool isLetter(char c) {
    return is(c, kLetter);
}

bool isDigit(char c) {
    return is(c, kDigit);
}

class Reader {
public:
    Reader(std::string_view source, QTextDocument& document)
        : m_begin(source.data()), m_p(source.data()), m_end(source.data() + source.size()),
          m_cursor(&document) {
        m_groups.reserve(64);
        m_groups.emplace_back();
    }

    RtfReadResult run();

private:
    Group& top() { return m_groups.back(); }
    bool skipping() const { return m_overflow > 0 || m_groups.back().dest == Dest::Skip; }

    void openGroup();
    bool closeGroup();
    void controlWord();
    void controlSymbol(char symbol);
    void word(std::string_view name, bool hasParam, std::int64_t param);
    void plainText();
    void fontTableText(char c);
    void appendToFontName(QChar c);
    void colorTableText(char c);

    // Text output.
    bool beginAppend();
    void appendText(QStringView text) {
        if (!text.isEmpty() && beginAppend()) appendToRun(text);
    }
    void appendToRun(QStringView text);
    void appendLatin1(const char* text, qsizetype length) {
        if (length <= 0 || !beginAppend()) return;
        if (m_capturing)
            appendToRun(QString::fromLatin1(text, length));
        else
            m_run.append(QLatin1StringView(text, length));
    }
    void appendChar(char16_t c) { appendText(QStringView(&c, 1)); }
    void symbolChar(char16_t c);
    void appendByte(unsigned char byte);
    void flushBytes();
    void flushRun();
    void endParagraph();
    void endCell(bool nested);
    // Lists: the words of the list tables and of a paragraph's own numbering; a list
    // paragraph's bullet or number, written before its first text.
    void listWord(Group& g, const WordInfo& info, std::int64_t param);
    void addLevelChar(LevelChar c);
    // `generate`: a bullet or number the source left out is made (only for a paragraph with
    // text: an empty one keeps its count but shows nothing).
    void writeListText(bool generate = true);
    void endListParagraph();
    // `continuing`: the paragraph before was numbered by the same numbering.
    void makeListText(const ParaState& para, bool make, bool continuing);
    QString levelChars(const std::vector<LevelChar>& chars, int font, const int* numbers,
                       const std::vector<Numbering>* levels);
    const Codepage& codepageOfFont(int font);
    void endRow(bool nested);
    // Tables. Content of a paragraph `depth` tables deep goes into the innermost table's cell
    // that the last \cell or \row left it: tables deeper than that end, and new ones begin.
    void placeInTables(int depth);
    bool openTable();
    void closeTable();
    void moveInto(int position);
    void setColumnWidths(QTextTable& table, const RowDef& def);
    // True when the document can take `characters` more without holding more characters than
    // the source had bytes up to here: this bounds what cells and rows may be made.
    bool affordable(qsizetype characters) const {
        return m_p - m_begin >= m_cursor.document()->characterCount() + m_run.size() + characters;
    }
    void startPendingBlock();
    void finish();
    void applyBlockFormat(const ParaState& para, const CharState& ch);
    // Makes the format the current block holds that of `para`; true when it changed.
    bool noteBlockFormat(const ParaState& para);
    struct CachedFormat;
    // The format of a state, made once; the reference holds until the next call.
    CachedFormat& cachedFormat(const CharState& state);
    QTextCharFormat charFormat(const CharState& state) { return cachedFormat(state).format; }
    QTextBlockFormat blockFormat(const ParaState& state, bool pageBreak);

    const Codepage& codepage(int number);
    const Codepage& currentCodepage();
    // Code page numbers are kept as the page they read as, so that a source naming thousands
    // of unknown ones makes one table for them all and finds it at once.
    void setDocumentCodepage(int number) { m_documentCodepage = knownCodepage(number); }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    QTextCursor m_cursor;
    const WordTable& m_words = words();

    std::vector<Group> m_groups;
    std::size_t m_overflow = 0; // groups opened past the depth limit, skipped whole
    bool m_sawRtf = false;
    bool m_closed = false;
    bool m_tooDeep = false;
    int m_pendingSkip = 0; // characters still to skip after \uN
    char16_t m_highSurrogate = 0;

    int m_documentCodepage = 1252;
    int m_defaultFont = 0;
    std::unordered_map<int, Font> m_fonts;
    std::vector<std::unique_ptr<Codepage>> m_codepages;
    std::vector<QColor> m_colors;
    QHash<QStringList, int> m_familiesKeys;

    // The font table entry being read. Its name is kept without leading blanks, so that it is
    // empty as long as the entry has no name.
    int m_entryNumber = 0;
    Family m_entryFamily = Family::Any;
    int m_entryCharset = -1; // -1: none given
    int m_entryCpg = 0;      // 0: none given
    QString m_entryName;
    // The colour table entry being read.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    // The run of text waiting to be written, and the format it is written in.
    QString m_run;
    CharState m_runState;
    QByteArray m_bytes; // bytes of a multi-byte code page waiting to be decoded
    const Codepage* m_bytesPage = nullptr;
    ParaState m_blockPara; // the paragraph format of the block's last text
    CharState m_blockChar;
    bool m_cellBreak = false;    // a table cell ended; the next cell's text follows a tab
    bool m_blockPending = false; // the last paragraph ended; the next text starts a new block
    bool m_blockPageBreak = false;
    bool m_nextPageBreak = false;

    // The formats made so far, so that each distinct format is made once and the document
    // finds it again at once.
    struct CachedFormat {
        CharState state;
        QTextCharFormat format;
        bool held = false; // the document has been asked for its own copy
    };
    std::vector<CachedFormat> m_formats;
    std::vector<std::tuple<ParaState, bool, QTextBlockFormat>> m_blockFormats;
    // The format the current block holds in the document.
    bool m_docFormatKnown = false;
    ParaState m_docPara;
    bool m_docPageBreak = false;
    QTextBlockFormat m_docBlockFormat;
    bool m_blockHasText = false;
    // The paragraph format of the block before the current one, once the current one is a
    // block the reader inserted.
    bool m_blockInserted = false;
    ParaState m_prevPara;
    bool m_prevPageBreak = false;
    bool m_runEndsBlocks = false; // the run holds a character that ends a block

    // The open tables, outermost first.
    struct TableLevel {
        QTextTable* table;
        int row = 0;
        int column = 0;
        bool cellEnded = false; // the next content goes into the next cell
        bool rowEnded = false;  // the next content starts a new row
        bool widthsSet = false;
    };
    std::vector<TableLevel> m_tables;
    RowDef m_rowDef;
    bool m_cellBorderNext = false; // a cell border was named; its kind comes next
    // Lists.
    std::vector<ListDef> m_lists;
    std::unordered_map<int, std::size_t> m_listById;
    std::unordered_map<int, int> m_listOfNumber; // \ls number to list id
    int m_overrideId = 0;
    bool m_levelOpen = false;
    bool m_levelTextEnded = false;
    std::vector<Numbering> m_pnDefs;
    Numbering m_pnCurrent;
    std::unordered_map<int, std::array<int, kMaxLevels>> m_listCounters;
    int m_pnCounter = 0;
    int m_prevNumbering = 0; // the \pn numbering of the paragraph before, if it numbered one
    // The paragraph's list text as the source wrote it, waiting for the paragraph's first text.
    std::vector<std::pair<CharState, QString>> m_listPieces;
    bool m_listDone = false;     // the paragraph's list text is written (or there is none)
    bool m_listTextSeen = false; // the source wrote the paragraph's list text out
    bool m_capturing = false;    // the text being appended is list text to keep for later

    // A table the document could not take: its content reads as paragraphs up to the next
    // paragraph outside any table.
    bool m_tablesRefused = false;
};

RtfReadResult Reader::run() {
    // A byte-order mark that some editors put before the header is no part of the document.
    if (std::string_view(m_p, static_cast<std::size_t>(m_end - m_p)).starts_with("\xEF\xBB\xBF"))
        m_p += 3;
    std::string_view rest(m_p, static_cast<std::size_t>(m_end - m_p));
    const auto first = rest.find_first_not_of(" \t\r\n");
    m_sawRtf = first != std::string_view::npos && rest.substr(first).starts_with("{\\rtf");
    while (m_p < m_end && !m_closed) {
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            openGroup();
        } else if (c == '}') {
            ++m_p;
            if (!closeGroup()) break;
        } else if (c == '\\') {
            ++m_p;
            controlWord();
        } else if (c == '\r' || c == '\n') {
            ++m_p;
        } else {
            plainText();
        }
    }
    finish();
    const bool nothingLeft = std::all_of(m_p, m_end, [](char c) {
        return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\0';
    });
    return {m_sawRtf && m_closed && !m_tooDeep && nothingLeft};
}

void Reader::openGroup() {
    flushBytes();
    m_pendingSkip = 0;
    if (m_overflow > 0 || static_cast<int>(m_groups.size()) > kMaxRtfGroupDepth) {
        ++m_overflow;
        m_tooDeep = true;
        return;
    }
    m_groups.push_back(m_groups.back());
    m_groups.back().starred = false;
}

// False when the brace closes no open group, or closes the document's outermost one.
bool Reader::closeGroup() {
    flushBytes();
    m_pendingSkip = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_groups.size() <= 1) return false;
    if (top().dest == Dest::FontTable && !m_entryName.isEmpty()) fontTableText(';');
    const bool numbering = top().dest == Dest::Pn;
    m_groups.pop_back();
    // A paragraph's own numbering belongs to the paragraph its group stands in.
    if (numbering && m_groups.size() > 1) {
        constexpr std::size_t kMaxNumberings = 4096;
        if (m_pnDefs.empty() || !(m_pnDefs.back() == m_pnCurrent)) {
            if (m_pnDefs.size() >= kMaxNumberings) m_pnDefs.pop_back();
            m_pnDefs.push_back(m_pnCurrent);
        }
        top().para.pn = static_cast<int>(m_pnDefs.size());
    }
    if (m_groups.size() == 1) {
        m_closed = true;
        return false;
    }
    return true;
}

void Reader::controlWord() {
    if (m_p >= m_end) return;
    if (!isLetter(*m_p)) {
        const char symbol = *m_p++;
        controlSymbol(symbol);
        return;
    }
    const char* start = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    const std::string_view name(start, static_cast<std::size_t>(m_p - start));
    bool negative = false;
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    bool hasParam = false;
    std::int64_t param = 0;
    // A parameter is read whole but held within what any control word can mean.
    constexpr std::int64_t kSaturated = 1'000'000'000'000;
    for (; m_p < m_end && isDigit(*m_p); ++m_p) {
        hasParam = true;
        if (param < kSaturated) param = param * 10 + (*m_p - '0');
    }
    if (negative) param = -param;
    if (m_p < m_end && *m_p == ' ') ++m_p;
    if (name.size() > kMaxWordLength) return;
    word(name, hasParam, param);
}

void Reader::controlSymbol(char symbol) {
    switch (symbol) {
    case '\'': {
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_p < m_end && hexValue(*m_p) >= 0) {
            value = value * 16 + hexValue(*m_p++);
            ++digits;
        }
        // A byte needs both its digits; a source cut inside one gives nothing.
        if (digits < 2) return;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (skipping()) return;
        const Dest dest = top().dest;
        if (dest == Dest::Text) {
            appendByte(static_cast<unsigned char>(value));
        } else if (dest == Dest::FontTable) {
            appendToFontName(
                QChar(codepage(m_documentCodepage).table[static_cast<std::size_t>(value)]));
        } else if (dest == Dest::LevelText || dest == Dest::PnBefore || dest == Dest::PnAfter) {
            addLevelChar({static_cast<char16_t>(value), true});
        }
        return;
    }
    case '*':
        flushBytes();
        if (top().dest != Dest::Skip) {
            top().beforeStar = top().dest;
            top().starred = true;
        }
        top().dest = Dest::Skip;
        return;
    case '\\':
    case '{':
    case '}':
        if (!skipping() && top().dest == Dest::FontTable && m_pendingSkip == 0)
            appendToFontName(QLatin1Char(symbol));
        symbolChar(static_cast<char16_t>(symbol));
        return;
    case '~':
        symbolChar(u'\u00A0');
        return;
    case '_':
        symbolChar(u'\u2011');
        return;
    case '-':
        symbolChar(u'\u00AD');
        return;
    case '\r':
    case '\n':
        word("par", false, 0);
        return;
    case '\t':
        word("tab", false, 0);
        return;
    default:
        return;
    }
}

void Reader::word(std::string_view name, bool hasParam, std::int64_t param) {
    const auto entry = m_words.find(name);
    if (entry == m_words.end()) return;
    const WordInfo& found = entry->second;
    const Word w = found.word;
    // Bytes of a multi-byte code page gathered so far are text written before this word: they
    // take the format, the place and the visibility in force before it acts.
    flushBytes();

    // Binary data is skipped whatever the destination, so that its bytes are never read as
    // braces or control words; a length past the end skips the rest of the source.
    if (w == Word::Bin) {
        const std::int64_t left = m_end - m_p;
        const std::int64_t length = std::clamp<std::int64_t>(hasParam ? param : 0, 0, left);
        m_p += length;
        if (m_pendingSkip > 0 && length > 0) --m_pendingSkip;
        return;
    }
    if (m_overflow > 0) return;
    Group& g = top();
    // Of the destinations marked \* the reader reads a nested table's row properties.
    if (g.starred) {
        g.starred = false;
        if (w == Word::NestTableProps) {
            g.dest = g.beforeStar;
            g.nestProps = true;
            return;
        }
        if (w == Word::Pn || w == Word::ListTable || w == Word::ListOverrideTable)
            g.dest = g.beforeStar;
    }
    if (g.dest == Dest::Skip) return;
    if (w == Word::SkipDest) {
        g.dest = Dest::Skip;
        return;
    }

    if (g.dest == Dest::FontTable) {
        switch (w) {
        case Word::FontNumber:
            m_entryNumber = clamp(param, INT32_MIN, INT32_MAX);
            break;
        case Word::FamilyNil:
            m_entryFamily = Family::Any;
            break;
        case Word::FamilyRoman:
            m_entryFamily = Family::Roman;
            break;
        case Word::FamilySwiss:
            m_entryFamily = Family::Swiss;
            break;
        case Word::FamilyModern:
            m_entryFamily = Family::Modern;
            break;
        case Word::FamilyScript:
            m_entryFamily = Family::Script;
            break;
        case Word::FamilyDecor:
            m_entryFamily = Family::Decor;
            break;
        case Word::FamilyTech:
            m_entryFamily = Family::Tech;
            break;
        case Word::Charset:
            m_entryCharset = clamp(param, 0, 255);
            break;
        case Word::Cpg:
            m_entryCpg = clamp(param, 0, 65535);
            break;
        default:
            break;
        }
        return;
    }
    if (g.dest == Dest::ListTable || g.dest == Dest::ListOverrides || g.dest == Dest::Pn ||
        g.dest == Dest::LevelText || g.dest == Dest::PnBefore || g.dest == Dest::PnAfter) {
        listWord(g, found, param);
        return;
    }
    if (g.dest == Dest::ColorTable) {
        switch (w) {
        case Word::Red:
            m_red = clamp(param, 0, 255), m_colorGiven = true;
            break;
        case Word::Green:
            m_green = clamp(param, 0, 255), m_colorGiven = true;
            break;
        case Word::Blue:
            m_blue = clamp(param, 0, 255), m_colorGiven = true;
            break;
        default:
            break;
        }
        return;
    }

    // A \uN is followed by its stand-in for readers without Unicode; the stand-in is skipped.
    // A stand-in written as a character word is skipped too; any other word ends the skip, so
    // that a hand-written \uN with no stand-in loses nothing.
    if (m_pendingSkip > 0 && w != Word::Unicode) {
        if (w == Word::Char) {
            --m_pendingSkip;
            return;
        }
        m_pendingSkip = 0;
    }
    const auto on = [&] { return !hasParam || param != 0; };
    CharState& ch = g.ch;
    ParaState& para = g.para;
    switch (w) {
    case Word::Rtf:
        break;
    case Word::Ansi:
        setDocumentCodepage(1252);
        break;
    case Word::Mac:
        setDocumentCodepage(10000);
        break;
    case Word::Pc:
        setDocumentCodepage(437);
        break;
    case Word::Pca:
        setDocumentCodepage(850);
        break;
    case Word::AnsiCpg:
        if (hasParam) setDocumentCodepage(clamp(param, 0, 65535));
        break;
    case Word::Deff:
        m_defaultFont = clamp(param, INT32_MIN, INT32_MAX);
        break;
    case Word::FontTable:
        g.dest = Dest::FontTable;
        m_entryFamily = Family::Any;
        m_entryCharset = -1;
        m_entryCpg = 0;
        m_entryName.clear();
        break;
    case Word::ColorTable:
        g.dest = Dest::ColorTable;
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
        break;
    case Word::Par:
        endParagraph();
        break;
    case Word::Row:
    case Word::NestRow:
        endRow(w == Word::NestRow);
        break;
    case Word::InTable:
        para.inTable = true;
        break;
    case Word::ListTable:
        g.dest = Dest::ListTable;
        break;
    case Word::ListOverrideTable:
        g.dest = Dest::ListOverrides;
        break;
    case Word::ListNumber:
        para.list = clamp(param, 0, INT32_MAX);
        break;
    case Word::ListLevelNumber:
        para.level = clamp(param, 0, kMaxLevels - 1);
        break;
    case Word::ListText:
        g.listText = true;
        if (!m_listDone) m_listTextSeen = true;
        break;
    case Word::Pn:
        g.dest = Dest::Pn;
        m_pnCurrent = Numbering{};
        break;
    case Word::TableLevel:
        para.tableLevel = clamp(param, 0, kMaxTableDepth);
        break;
    case Word::RowDefault:
        m_rowDef = RowDef{};
        m_rowDef.nested = g.nestProps;
        m_cellBorderNext = false;
        break;
    case Word::CellEdge:
        if (m_rowDef.cellx.size() < static_cast<std::size_t>(kMaxColumns))
            m_rowDef.cellx.push_back(clamp(param, -kMaxTwips, kMaxTwips));
        break;
    case Word::RowGap:
        m_rowDef.gap = clamp(param, 0, kMaxTwips);
        break;
    case Word::RowLeft:
        m_rowDef.left = clamp(param, -kMaxTwips, kMaxTwips);
        break;
    case Word::RowLeftAligned:
        m_rowDef.align = 0;
        break;
    case Word::RowCentred:
        m_rowDef.align = 1;
        break;
    case Word::RowRightAligned:
        m_rowDef.align = 2;
        break;
    case Word::CellBorder:
        m_cellBorderNext = true;
        break;
    case Word::NoBorder:
        m_cellBorderNext = false;
        break;
    case Word::Border:
        if (m_cellBorderNext) m_rowDef.border = true;
        m_cellBorderNext = false;
        break;
    case Word::Page:
        endParagraph();
        m_nextPageBreak = true;
        break;
    case Word::Line:
        appendChar(u'\u2028');
        break;
    case Word::Tab:
        appendChar(u'\t');
        break;
    case Word::Cell:
    case Word::NestCell:
        endCell(w == Word::NestCell);
        break;
    case Word::Char:
        appendChar(found.ch);
        break;
    case Word::Pard:
        para = ParaState{};
        break;
    case Word::Plain:
        ch = CharState{};
        break;
    case Word::Bold:
        ch.bold = on();
        break;
    case Word::Italic:
        ch.italic = on();
        break;
    case Word::Underline:
        ch.underline = on();
        break;
    case Word::UnderlineNone:
        ch.underline = false;
        break;
    case Word::Strike:
        ch.strike = on();
        break;
    case Word::Hidden:
        ch.hidden = on();
        break;
    case Word::FontSize:
        ch.halfPoints =
            hasParam && param > 0 ? clamp(param, 2, kMaxHalfPoints) : kDefaultHalfPoints;
        break;
    case Word::FontNumber:
        ch.font = clamp(param, INT32_MIN, INT32_MAX);
        break;
    case Word::Color:
        ch.color = clamp(param, 0, INT32_MAX);
        break;
    case Word::Highlight:
        ch.highlight = clamp(param, 0, INT32_MAX);
        break;
    case Word::Super:
        ch.vertical = 1;
        break;
    case Word::Sub:
        ch.vertical = -1;
        break;
    case Word::NoSuperSub:
        ch.vertical = 0;
        break;
    case Word::AlignLeft:
        para.align = 0;
        break;
    case Word::AlignCenter:
        para.align = 1;
        break;
    case Word::AlignRight:
        para.align = 2;
        break;
    case Word::AlignJustify:
        para.align = 3;
        break;
    case Word::LeftIndent:
        para.left = clamp(param, 0, kMaxTwips);
        break;
    case Word::RightIndent:
        para.right = clamp(param, 0, kMaxTwips);
        break;
    case Word::FirstIndent:
        para.first = clamp(param, -kMaxTwips, kMaxTwips);
        break;
    case Word::SpaceBefore:
        para.before = clamp(param, 0, kMaxTwips);
        break;
    case Word::SpaceAfter:
        para.after = clamp(param, 0, kMaxTwips);
        break;
    case Word::UnicodeSkip:
        g.unicodeSkip = clamp(param, 0, kMaxUnicodeSkip);
        break;
    case Word::Unicode: {
        m_pendingSkip = g.unicodeSkip;
        // A number that is no 16-bit character gives none; its stand-in is still skipped.
        if (param < -32768 || param > 65535) break;
        const auto code = static_cast<char16_t>(param < 0 ? param + 65536 : param);
        if (code >= 0xD800 && code <= 0xDBFF) {
            m_highSurrogate = code;
            break;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            if (m_highSurrogate != 0) {
                const char16_t pair[2] = {m_highSurrogate, code};
                m_highSurrogate = 0;
                appendText(QStringView(pair, 2));
            }
            break;
        }
        // A symbol font's character written by its private-use place, as word processors
        // write them, is read by the font's table. Word processors also write these places in
        // text whose symbol font they have lost (a list's bullet whose font the font table
        // lacks): those are read as Symbol's, the font nearly all such bullets are set in.
        if (code >= 0xF020 && code <= 0xF0FF) {
            const Codepage& page = currentCodepage();
            appendChar((page.symbol ? page : codepage(kSymbolFont)).table[code - 0xF000]);
            break;
        }
        appendChar(code);
        break;
    }
    default:
        break;
    }
}

// A stretch of characters between control words and braces.
void Reader::plainText() {
    const Dest dest = m_overflow > 0 ? Dest::Skip : top().dest;
    const char* start = m_p;
    while (m_p < m_end && !is(*m_p, kSpecial))
        ++m_p;
    const char* stop = m_p;
    const char* p = start;
    while (p < stop && m_pendingSkip > 0) {
        if (*p != '\r' && *p != '\n') --m_pendingSkip;
        ++p;
    }
    if (dest == Dest::Skip) return;
    if (dest == Dest::LevelText || dest == Dest::PnBefore || dest == Dest::PnAfter) {
        for (; p < stop; ++p) {
            if (dest == Dest::LevelText && *p == ';') m_levelTextEnded = true;
            if (*p != '\r' && *p != '\n' && *p != ';')
                addLevelChar({static_cast<char16_t>(static_cast<unsigned char>(*p)), true});
        }
        return;
    }
    if (dest == Dest::ListTable || dest == Dest::ListOverrides || dest == Dest::Pn) return;
    if (dest == Dest::FontTable || dest == Dest::ColorTable) {
        for (; p < stop; ++p)
            dest == Dest::FontTable ? fontTableText(*p) : colorTableText(*p);
        return;
    }
    // A symbol font's letters and digits are signs of its own.
    if (const Codepage& page = currentCodepage(); page.symbol) {
        for (; p < stop; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 0x20 || c == '\t') appendChar(page.table[c]);
        }
        return;
    }
    while (p < stop) {
        const char* ascii = p;
        while (p < stop && static_cast<unsigned char>(*p) >= 0x20 &&
               static_cast<unsigned char>(*p) < 0x80)
            ++p;
        appendLatin1(ascii, p - ascii);
        if (p >= stop) break;
        const auto c = static_cast<unsigned char>(*p++);
        if (c >= 0x80)
            appendByte(c);
        else if (c == '\t')
            appendChar(u'\t');
        // Line ends and other control characters in the source are not text.
    }
}

void Reader::fontTableText(char c) {
    if (c == ';') {
        Font font;
        const QString name = m_entryName.trimmed();
        if (!name.isEmpty()) font.families << name;
        const QString generic = genericFamilyFor(m_entryFamily);
        if (!generic.isEmpty()) font.families << generic;
        font.hint = hintFor(m_entryFamily);
        // A symbol font by its name or its charset; else the code page of its \cpg, or of its
        // charset, or, with neither, the document's (0). Unknown numbers read as the page they
        // fall back on, so that a table of thousands of them makes one page for them all.
        font.codepage = symbolFontByName(name);
        if (font.codepage == 0 && m_entryCharset >= 0)
            font.codepage = codepageForCharset(m_entryCharset);
        if (font.codepage >= 0 && m_entryCpg > 0) font.codepage = m_entryCpg;
        if (font.codepage > 0) font.codepage = knownCodepage(font.codepage);
        auto key = m_familiesKeys.constFind(font.families);
        if (key == m_familiesKeys.constEnd())
            key = m_familiesKeys.insert(font.families, static_cast<int>(m_familiesKeys.size()));
        font.familiesKey = *key;
        m_fonts[m_entryNumber] = std::move(font);
        m_entryName.clear();
        m_entryFamily = Family::Any;
        m_entryCharset = -1;
        m_entryCpg = 0;
        return;
    }
    if (c == '\r' || c == '\n') return;
    const auto byte = static_cast<unsigned char>(c);
    appendToFontName(byte < 0x80 ? QLatin1Char(c)
                                 : QChar(codepage(m_documentCodepage).table[byte]));
}

// Blanks before a font's name are no part of it. Leaving them out keeps a run of blanks with
// no name from being looked at again at every brace that closes a group of the font table.
void Reader::appendToFontName(QChar c) {
    if (m_entryName.isEmpty() && c.isSpace()) return;
    m_entryName += c;
}

void Reader::colorTableText(char c) {
    if (c != ';') return;
    m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorGiven = false;
}

const Codepage& Reader::codepage(int number) {
    for (const auto& page : m_codepages)
        if (page->number == number) return *page;
    auto page = std::make_unique<Codepage>();
    page->number = number;
    if (number < 0) {
        page->symbol = true;
        page->table = symbolTable(number);
        m_codepages.push_back(std::move(page));
        return *m_codepages.back();
    }
    const KnownCodepage* known = knownCodepageOf(number);
    page->encodingName = known ? known->encoding : "windows-1252";
    page->multiByte = known && known->multiByte;
    QStringDecoder probe(page->encodingName.constData());
    if (!probe.isValid()) {
        page->encodingName = "windows-1252";
        page->multiByte = false;
    }
    for (int b = 0; b < 0x80; ++b)
        page->table[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
    // A single-byte page gives one character for each of its upper 128 bytes.
    QByteArray upper(0x80, '\0');
    for (int b = 0; b < 0x80; ++b)
        upper[b] = static_cast<char>(0x80 + b);
    QStringDecoder decode(page->encodingName.constData(), QStringDecoder::Flag::Stateless);
    const QString decoded = page->multiByte ? QString() : QString(decode(upper));
    for (int b = 0x80; b < 256; ++b)
        page->table[static_cast<std::size_t>(b)] =
            decoded.size() == 0x80 ? decoded.at(b - 0x80).unicode() : char16_t(0xFFFD);
    m_codepages.push_back(std::move(page));
    return *m_codepages.back();
}

const Codepage& Reader::currentCodepage() {
    const int fontNumber = top().ch.font < 0 ? m_defaultFont : top().ch.font;
    const auto font = m_fonts.find(fontNumber);
    const int number = font != m_fonts.end() && font->second.codepage != 0 ? font->second.codepage
                                                                           : m_documentCodepage;
    return codepage(number);
}

void Reader::appendByte(unsigned char byte) {
    const Codepage& page = currentCodepage();
    if (!page.multiByte) {
        appendChar(page.table[byte]);
        return;
    }
    if (m_bytesPage != &page) flushBytes();
    m_bytesPage = &page;
    m_bytes.append(static_cast<char>(byte));
}

void Reader::flushBytes() {
    if (m_bytes.isEmpty()) return;
    QStringDecoder decode(m_bytesPage->encodingName.constData(), QStringDecoder::Flag::Stateless);
    const QString text = decode(m_bytes);
    m_bytes.clear();
    m_bytesPage = nullptr;
    if (!text.isEmpty() && beginAppend()) appendToRun(text);
}

void Reader::appendToRun(QStringView text) {
    if (m_capturing) {
        const CharState& state = top().ch;
        if (m_listPieces.empty() || !(m_listPieces.back().first == state))
            m_listPieces.emplace_back(state, QString());
        m_listPieces.back().second.append(text);
        return;
    }
    m_run.append(text);
    for (QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\uFDD0' ||
            c == u'\uFDD1')
            m_runEndsBlocks = true;
}

// Makes the run ready to take text in the present format; false when text is not shown here.
bool Reader::beginAppend() {
    if (m_overflow > 0 || top().dest != Dest::Text || top().ch.hidden) return false;
    m_highSurrogate = 0; // a surrogate pair is only one when nothing stands between its halves
    // Keep the order: bytes gathered before this text are decoded first.
    if (!m_bytes.isEmpty()) flushBytes();
    // A paragraph's list text waits for the paragraph's first text, because a word processor
    // writes it before the paragraph's own properties, which may put it in a table.
    m_capturing = top().listText && !m_listDone;
    if (m_capturing) return true;
    placeInTables(top().para.depth());
    if (m_blockPending) startPendingBlock();
    if (!m_listDone) writeListText();
    const CharState& state = top().ch;
    if (!m_run.isEmpty() && !(state == m_runState)) flushRun();
    if (m_run.isEmpty()) m_runState = state;
    // Cells of a table row are shown side by side, a tab between each two.
    if (m_cellBreak) {
        m_cellBreak = false;
        m_run.append(u'\t');
    }
    m_blockPara = top().para;
    m_blockChar = state;
    m_blockHasText = true;
    return true;
}

void Reader::symbolChar(char16_t c) {
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    appendChar(c);
}

void Reader::flushRun() {
    if (m_run.isEmpty()) return;
    // Qt ends a block at a line end or paragraph separator inside inserted text (one that a
    // hex byte or a Unicode code wrote), and the block it ends there keeps the format the
    // block holds at that moment. That has always been the format of the paragraph before,
    // so such a block keeps it.
    if (m_runEndsBlocks && m_blockInserted &&
        (!(m_docPara == m_prevPara) || m_docPageBreak != m_prevPageBreak)) {
        m_docBlockFormat = blockFormat(m_prevPara, m_prevPageBreak);
        m_cursor.setBlockFormat(m_docBlockFormat);
        m_docPara = m_prevPara;
        m_docPageBreak = m_prevPageBreak;
    }
    m_runEndsBlocks = false;
    CachedFormat& format = cachedFormat(m_runState);
    m_cursor.insertText(m_run, format.format);
    // The document finds its own copy of a format at once, but compares a copy of ours with
    // its formats property by property; so the format is kept as the document holds it.
    if (!format.held) {
        if (const QTextCharFormat held = m_cursor.charFormat(); held == format.format)
            format.format = held;
        format.held = true;
    }
    m_run.resize(0); // keeps the buffer for the next run
}

void Reader::startPendingBlock() {
    m_blockPageBreak = m_nextPageBreak;
    m_nextPageBreak = false;
    // The new block starts in the paragraph format in force at its first text, which it
    // usually keeps to its end.
    m_prevPara = m_docPara;
    m_prevPageBreak = m_docPageBreak;
    m_blockInserted = true;
    noteBlockFormat(top().para);
    m_cursor.insertBlock(m_docBlockFormat, charFormat(top().ch));
    m_blockHasText = false;
    m_blockPending = false;
}

bool Reader::noteBlockFormat(const ParaState& para) {
    if (m_docFormatKnown && para == m_docPara && m_blockPageBreak == m_docPageBreak) return false;
    m_docBlockFormat = blockFormat(para, m_blockPageBreak);
    m_docFormatKnown = true;
    m_docPara = para;
    m_docPageBreak = m_blockPageBreak;
    return true;
}

void Reader::applyBlockFormat(const ParaState& para, const CharState& ch) {
    if (noteBlockFormat(para)) m_cursor.setBlockFormat(m_docBlockFormat);
    // An empty paragraph is as high as its paragraph mark's font.
    if (!m_blockHasText) m_cursor.setBlockCharFormat(charFormat(ch));
}

void Reader::endParagraph() {
    flushBytes();
    m_cellBreak = false;
    if (m_overflow > 0 || top().dest != Dest::Text) return;
    placeInTables(top().para.depth());
    endListParagraph();
    flushRun();
    if (m_blockPending) startPendingBlock();
    applyBlockFormat(top().para, top().ch);
    m_blockPending = true;
}

// A cell ends: its last paragraph takes its format, and the next content goes into the next
// cell. A cell word outside any table keeps the cells of a row apart by a tab.
void Reader::endCell(bool nested) {
    flushBytes();
    if (m_overflow > 0 || top().dest != Dest::Text) return;
    const int level = top().para.depth();
    const int depth = nested ? std::max(2, level) : 1;
    if (level > 0 || !m_tables.empty()) placeInTables(depth);
    if (static_cast<int>(m_tables.size()) < depth) {
        m_cellBreak = true;
        return;
    }
    endListParagraph();
    flushRun();
    if (m_blockPending) startPendingBlock();
    applyBlockFormat(top().para, top().ch);
    m_blockPending = false;
    m_cellBreak = false;
    m_tables.back().cellEnded = true;
}

// A row ends: the next content of the table starts a new row. A row word outside any table
// ends the paragraph.
void Reader::endRow(bool nested) {
    flushBytes();
    if (m_overflow > 0 || top().dest != Dest::Text) return;
    const int depth = nested ? std::max(2, top().para.depth()) : 1;
    if (static_cast<int>(m_tables.size()) < depth) {
        endParagraph();
        return;
    }
    flushRun();
    while (static_cast<int>(m_tables.size()) > depth)
        closeTable();
    TableLevel& level = m_tables.back();
    level.cellEnded = false;
    level.rowEnded = true;
    // A nested row is defined after its cells, and a row may be defined again at its end.
    if (!level.widthsSet && !m_rowDef.cellx.empty() && m_rowDef.nested == (depth > 1)) {
        setColumnWidths(*level.table, m_rowDef);
        level.widthsSet = true;
    }
    m_cellBreak = false;
}

void Reader::placeInTables(int depth) {
    depth = std::min(depth, kMaxTableDepth);
    const auto settled = [&] {
        if (m_tablesRefused && depth > 0 && m_tables.empty()) return true;
        return static_cast<int>(m_tables.size()) == depth &&
               (m_tables.empty() || (!m_tables.back().cellEnded && !m_tables.back().rowEnded));
    };
    if (settled()) return;
    if (depth == 0) m_tablesRefused = false;
    flushRun();
    while (static_cast<int>(m_tables.size()) > depth)
        closeTable();
    if (!m_tables.empty()) {
        TableLevel& level = m_tables.back();
        QTextTable& table = *level.table;
        if (level.rowEnded) {
            // Rows are added in doubling numbers, so that the document, which works out where
            // every cell is after each change, does so seldom; the rows not used are taken away
            // at the table's end. Both cost time for every cell of the table, so a table longer
            // than kMaxTableRows goes on in a table of its own just below.
            if (level.row + 1 >= table.rows() && table.rows() >= kMaxTableRows) {
                closeTable();
                if (!openTable()) m_tablesRefused = true;
                return;
            }
            if (level.row + 1 >= table.rows()) {
                const int more = std::clamp(table.rows(), 1, kMaxTableRows - table.rows());
                if (affordable(qsizetype{more} * table.columns()))
                    table.appendRows(more);
                else if (affordable(table.columns()))
                    table.appendRows(1);
            }
            if (level.row + 1 >= table.rows()) {
                // The document cannot take the row: the rest of the table reads as paragraphs.
                closeTable();
                m_tablesRefused = true;
                return;
            }
            level.rowEnded = level.cellEnded = false;
            ++level.row;
            level.column = 0;
            moveInto(table.cellAt(level.row, 0).firstPosition());
        } else if (level.cellEnded) {
            level.cellEnded = false;
            if (level.column + 1 >= table.columns() &&
                (table.columns() >= kMaxColumns || !affordable(table.rows()))) {
                // A cell past the last column the table can have joins the last cell.
                m_blockPending = true;
            } else {
                if (level.column + 1 >= table.columns()) table.appendColumns(1);
                ++level.column;
                moveInto(table.cellAt(level.row, level.column).firstPosition());
            }
        }
    }
    while (static_cast<int>(m_tables.size()) < depth && !m_tablesRefused)
        if (!openTable()) m_tablesRefused = true;
}

bool Reader::openTable() {
    const bool nested = !m_tables.empty();
    const bool defined = !m_rowDef.cellx.empty() && m_rowDef.nested == nested;
    const int columns = defined ? static_cast<int>(m_rowDef.cellx.size()) : 1;
    if (!affordable(columns + 2)) return false;
    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(Qt::black));
    format.setBorder(defined && m_rowDef.border ? 1 : 0);
    format.setCellPadding(
        defined && m_rowDef.gap >= 0 ? std::min(m_rowDef.gap / kTwipsPerPixel, 20.0) : 2.0);
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    if (defined) format.setAlignment(kAlign[m_rowDef.align]);
    QTextTable* table = m_cursor.insertTable(1, columns, format);
    m_tables.push_back(TableLevel{table});
    if (defined) {
        setColumnWidths(*table, m_rowDef);
        m_tables.back().widthsSet = true;
    }
    moveInto(m_cursor.position());
    return true;
}

void Reader::closeTable() {
    flushRun();
    const TableLevel level = m_tables.back();
    m_tables.pop_back();
    QTextTable& table = *level.table;
    if (table.rows() > level.row + 1) table.removeRows(level.row + 1, table.rows() - level.row - 1);
    moveInto(table.lastPosition() + 1);
}

// The cursor goes to the start of a block that is there already and empty: a cell's first
// block, or the block after a table.
void Reader::moveInto(int position) {
    m_cursor.setPosition(position);
    m_blockPending = false;
    m_blockHasText = false;
    m_docFormatKnown = false;
    m_blockInserted = false;
    m_cellBreak = false;
}

void Reader::setColumnWidths(QTextTable& table, const RowDef& def) {
    QTextTableFormat format = table.format();
    QList<QTextLength> widths;
    int left = def.left;
    for (int edge : def.cellx) {
        const int width = edge - left;
        widths << (width > 0 ? QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel)
                             : QTextLength());
        left = edge;
    }
    while (widths.size() < table.columns())
        widths << QTextLength();
    widths.resize(table.columns());
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
}

void Reader::listWord(Group& g, const WordInfo& info, std::int64_t param) {
    const int value = clamp(param, INT32_MIN, INT32_MAX);
    Numbering* level = m_levelOpen && !m_lists.empty() && !m_lists.back().levels.empty()
                           ? &m_lists.back().levels.back()
                           : nullptr;
    switch (info.word) {
    case Word::List:
        if (g.dest == Dest::ListTable) m_lists.emplace_back();
        m_levelOpen = false;
        break;
    case Word::ListLevel:
        m_levelOpen = g.dest == Dest::ListTable && !m_lists.empty() &&
                      m_lists.back().levels.size() < static_cast<std::size_t>(kMaxLevels);
        if (m_levelOpen) m_lists.back().levels.emplace_back();
        break;
    case Word::LevelFormat:
        if (level) level->format = clamp(param, 0, 255);
        break;
    case Word::LevelStart:
        if (level) level->start = clamp(param, 0, 32767);
        break;
    case Word::LevelFollow:
        if (level) level->follow = clamp(param, 0, 2);
        break;
    case Word::FontNumber:
        if (level && g.dest == Dest::ListTable) level->font = value;
        break;
    case Word::LevelText:
        g.dest = Dest::LevelText;
        m_levelTextEnded = false;
        break;
    case Word::ListId:
        if (g.dest == Dest::ListTable && !m_lists.empty()) {
            m_lists.back().id = value;
            m_listById[value] = m_lists.size() - 1;
        } else if (g.dest == Dest::ListOverrides) {
            m_overrideId = value;
        }
        break;
    case Word::ListOverride:
        m_overrideId = 0;
        break;
    case Word::ListNumber:
        if (g.dest == Dest::ListOverrides) m_listOfNumber[value] = m_overrideId;
        break;
    case Word::PnBullet:
        m_pnCurrent.bullet = true;
        break;
    case Word::PnBody:
        m_pnCurrent.bullet = false;
        break;
    case Word::PnFormat:
        m_pnCurrent.format = info.ch;
        break;
    case Word::PnStart:
        m_pnCurrent.start = clamp(param, 0, 32767);
        break;
    case Word::PnFont:
        m_pnCurrent.font = value;
        break;
    case Word::PnBefore:
        if (g.dest == Dest::Pn) g.dest = Dest::PnBefore;
        break;
    case Word::PnAfter:
        if (g.dest == Dest::Pn) g.dest = Dest::PnAfter;
        break;
    case Word::Unicode:
        m_pendingSkip = g.unicodeSkip;
        if (param >= -32768 && param <= 65535)
            addLevelChar({static_cast<char16_t>(param < 0 ? param + 65536 : param), false});
        break;
    case Word::Char:
        addLevelChar({info.ch, false});
        break;
    default:
        break;
    }
}

void Reader::addLevelChar(LevelChar c) {
    std::vector<LevelChar>* text = nullptr;
    const Dest dest = top().dest;
    if (dest == Dest::LevelText && m_levelOpen && !m_levelTextEnded && !m_lists.empty() &&
        !m_lists.back().levels.empty())
        text = &m_lists.back().levels.back().text;
    else if (dest == Dest::PnBefore)
        text = &m_pnCurrent.before;
    else if (dest == Dest::PnAfter)
        text = &m_pnCurrent.after;
    if (text && text->size() < kMaxLevelText) text->push_back(c);
}

const Codepage& Reader::codepageOfFont(int fontNumber) {
    const auto font = m_fonts.find(fontNumber < 0 ? m_defaultFont : fontNumber);
    return codepage(font != m_fonts.end() && font->second.codepage != 0 ? font->second.codepage
                                                                        : m_documentCodepage);
}

// A level's characters as text, in the level's font; the bytes below 9 are the numbers of
// those levels.
QString Reader::levelChars(const std::vector<LevelChar>& chars, int font, const int* numbers,
                           const std::vector<Numbering>* levels) {
    const Codepage& page = codepageOfFont(font);
    QString text;
    for (const LevelChar& c : chars) {
        if (c.byte && c.c < kMaxLevels && numbers && levels) {
            if (c.c < levels->size()) text += numberText(numbers[c.c], (*levels)[c.c].format);
        } else if (c.byte) {
            text += QChar(c.c < 0x80 || !page.multiByte ? page.table[c.c & 0xFF] : u'\uFFFD');
        } else if (c.c >= 0xF020 && c.c <= 0xF0FF) {
            text += QChar((page.symbol ? page : codepage(kSymbolFont)).table[c.c - 0xF000]);
        } else {
            text += QChar(c.c);
        }
    }
    return text;
}

// The bullet or number of a list paragraph; its numbers count on whether or not the source
// wrote the text out.
void Reader::makeListText(const ParaState& para, bool make, bool continuing) {
    QString text;
    CharState state = top().ch;
    if (para.list > 0) {
        const auto number = m_listOfNumber.find(para.list);
        if (number == m_listOfNumber.end()) return;
        const auto index = m_listById.find(number->second);
        if (index == m_listById.end()) return;
        const std::vector<Numbering>& levels = m_lists[index->second].levels;
        if (levels.empty()) return;
        const std::size_t level = std::min<std::size_t>(para.level, levels.size() - 1);
        const auto [counters, added] = m_listCounters.try_emplace(para.list);
        if (added) counters->second.fill(INT32_MIN);
        int* numbers = counters->second.data();
        numbers[level] = numbers[level] == INT32_MIN ? levels[level].start : numbers[level] + 1;
        for (std::size_t deeper = level + 1; deeper < kMaxLevels; ++deeper)
            numbers[deeper] = INT32_MIN;
        if (!make) return;
        int shown[kMaxLevels];
        for (std::size_t l = 0; l < kMaxLevels; ++l)
            shown[l] = numbers[l] != INT32_MIN ? numbers[l]
                       : l < levels.size()     ? levels[l].start
                                               : 1;
        const Numbering& n = levels[level];
        std::vector<LevelChar> chars = n.text;
        // The first character of a level's text says how many follow.
        if (!chars.empty() && chars.front().byte) {
            const std::size_t count = chars.front().c;
            chars.erase(chars.begin());
            if (chars.size() > count) chars.resize(count);
        }
        if (n.font >= 0) state.font = n.font;
        text = levelChars(chars, state.font, shown, &levels);
        if (n.follow == 0) text += u'\t';
        if (n.follow == 1) text += u' ';
    } else if (para.pn > 0 && static_cast<std::size_t>(para.pn) <= m_pnDefs.size()) {
        const Numbering& n = m_pnDefs[static_cast<std::size_t>(para.pn) - 1];
        if (!n.bullet) {
            m_pnCounter = continuing ? m_pnCounter + 1 : n.start;
            m_prevNumbering = para.pn;
        }
        if (!make) return;
        if (n.font >= 0) state.font = n.font;
        text = levelChars(n.before, state.font, nullptr, nullptr);
        if (!n.bullet) text += numberText(m_pnCounter, n.format);
        text += levelChars(n.after, state.font, nullptr, nullptr) + u'\t';
    }
    if (!text.isEmpty() && affordable(text.size())) m_listPieces.emplace_back(state, text);
}

void Reader::writeListText(bool generate) {
    m_listDone = true;
    const ParaState& para = top().para;
    const bool continuing = para.pn > 0 && m_prevNumbering == para.pn;
    m_prevNumbering = 0;
    if (para.list > 0 || para.pn > 0) makeListText(para, generate && !m_listTextSeen, continuing);
    m_capturing = false;
    for (const auto& [state, text] : m_listPieces) {
        if (!m_run.isEmpty() && !(state == m_runState)) flushRun();
        if (m_run.isEmpty()) m_runState = state;
        appendToRun(text);
    }
    m_listPieces.clear();
}

void Reader::endListParagraph() {
    if (!m_listDone) {
        if (!m_listPieces.empty() || top().para.list > 0 || top().para.pn > 0) {
            if (m_blockPending) startPendingBlock();
            writeListText(false);
        } else {
            m_prevNumbering = 0;
        }
    }
    m_listDone = false;
    m_listTextSeen = false;
    m_listPieces.clear();
}

void Reader::finish() {
    flushBytes();
    flushRun();
    if (!m_tables.empty()) {
        while (!m_tables.empty())
            closeTable();
        return;
    }
    // A last paragraph without its paragraph mark keeps the format its text was written in.
    if (!m_blockPending) applyBlockFormat(m_blockPara, m_blockChar);
}

Reader::CachedFormat& Reader::cachedFormat(const CharState& state) {
    for (CachedFormat& known : m_formats)
        if (known.state == state) return known;
    QTextCharFormat f;
    const auto font = m_fonts.find(state.font < 0 ? m_defaultFont : state.font);
    if (font != m_fonts.end() && !font->second.families.isEmpty()) {
        f.setFontFamilies(font->second.families);
        f.setFontStyleHint(font->second.hint);
        f.setProperty(kFamiliesKeyProperty, font->second.familiesKey);
    }
    f.setFontPointSize(state.halfPoints / 2.0);
    // A format holds only what differs from plain text: the document compares formats property
    // by property, and an unset property reads as plain.
    if (state.bold) f.setFontWeight(QFont::Bold);
    if (state.italic) f.setFontItalic(true);
    if (state.underline) f.setFontUnderline(true);
    if (state.strike) f.setFontStrikeOut(true);
    const auto color = [this](int index) {
        return index > 0 && static_cast<std::size_t>(index) < m_colors.size()
                   ? m_colors[static_cast<std::size_t>(index)]
                   : QColor();
    };
    if (const QColor c = color(state.color); c.isValid()) f.setForeground(c);
    if (const QColor c = color(state.highlight); c.isValid()) f.setBackground(c);
    if (state.vertical > 0) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (state.vertical < 0) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    constexpr std::size_t kMaxFormats = 256;
    if (m_formats.size() >= kMaxFormats) m_formats.clear();
    return m_formats.emplace_back(CachedFormat{state, f});
}

QTextBlockFormat Reader::blockFormat(const ParaState& state, bool pageBreak) {
    for (const auto& [known, knownBreak, format] : m_blockFormats)
        if (known == state && knownBreak == pageBreak) return format;
    QTextBlockFormat f;
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    f.setAlignment(kAlign[state.align]);
    f.setLeftMargin(state.left / kTwipsPerPixel);
    f.setRightMargin(state.right / kTwipsPerPixel);
    f.setTextIndent(state.first / kTwipsPerPixel);
    f.setTopMargin(state.before / kTwipsPerPixel);
    f.setBottomMargin(state.after / kTwipsPerPixel);
    if (pageBreak) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    constexpr std::size_t kMaxFormats = 256;
    if (m_blockFormats.size() >= kMaxFormats) m_blockFormats.clear();
    m_blockFormats.emplace_back(state, pageBreak, f);
    return f;
}

} // namespace

RtfReadResult readRtf(std::string_view source, QTextDocument& document) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    RtfReadResult result;
    {
        // One edit for the whole document: the document then updates its blocks and cursors
        // once, at the end, instead of after every run of text.
        QTextCursor edit(&document);
        edit.beginEditBlock();
        Reader reader(source, document);
        result = reader.run();
        edit.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
    return result;
}

} // namespace nestwise
