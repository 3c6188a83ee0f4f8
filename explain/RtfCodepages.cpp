// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages the RTF reader knows, the charsets that name them, and the symbol fonts'
// tables.
#include "RtfCodepages.h"

#include <QStringDecoder>

#include <cstdint>
#include <utility>

namespace nestwise::rtf {

namespace {

// The code pages the reader knows by name; any other number reads as Windows-1252. The Mac
// pages of East Asia extend the standard encodings they are named after, and read as those.
struct KnownCodepage {
    // Reader::codepage looks a finished page up by this number, so it has to be unique here;
    // knownCodepageOf would never reach a second row with the same one.
    int number;
    // This name goes to QStringDecoder as it stands. makeCodepage checks that Qt can decode it and
    // falls back to windows-1252 if not.
    const char* encoding;
    // Rows that leave this out are single-byte pages, read through a 256-entry table. With true,
    // Reader::appendByte gathers the bytes and decodes the whole run by the encoding's name,
    // because a single byte may be just part of a character.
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

// The pointer leads into the constant table, so it stays valid for the whole program. Null means
// the number is not listed, and both callers then fall back on Windows-1252.
const KnownCodepage* knownCodepageOf(int codepage) {
    for (const KnownCodepage& known : kKnownCodepages)
        if (known.number == codepage) return &known;
    return nullptr;
}

} // namespace

// For example, 10008 comes back as 10008, while 0 and 1361 come back as 1252. The symbol fonts'
// negative numbers would turn into 1252 as well, so fontTableText passes only positive numbers
// here.
int knownCodepage(int codepage) {
    return knownCodepageOf(codepage) ? codepage : 1252;
}

// Charset 0 is the ANSI character set, Windows-1252, whatever code page the document names.
int codepageForCharset(int charset) {
    // A result need not be listed in kKnownCodepages. Charset 130 gives 1361, for instance, which
    // fontTableText then passes through knownCodepage and stores as 1252.
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        // A negative result marks a symbol font, and fontTableText then leaves the entry's \cpg
        // aside. The font's name is tried before its charset, so a font named Symbol or Wingdings
        // still gets its own table.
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
        // Zero is no code page but the sign that the charset settles nothing: the entry's \cpg
        // decides if there is one, else the document's page is used when text is read.
        return 0;
    }
}

int symbolFontByName(const QString& name) {
    // The whole name has to match, apart from letter case: "WINGDINGS" is found, but a longer name
    // that merely begins with "Symbol" is not. The caller trims blanks from the name first.
    const auto is = [&](const char* known) {
        return name.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0;
    };
    if (is("Symbol")) return kSymbolFont;
    if (is("Wingdings")) return kWingdingsFont;
    for (const char* other : {"Wingdings 2", "Wingdings 3", "Webdings", "Marlett", "MT Extra",
                              "Zapf Dingbats", "ZapfDingbats", "Monotype Sorts"})
        if (is(other)) return kOtherSymbolFont;
    // With 0, fontTableText goes on to the charset, which can still make the font a symbol font.
    return 0;
}

namespace {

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
    // Each byte from 0x20 on starts at its private-use place, so 0x41 becomes U+F041, and the
    // tables below overwrite those they know. Bytes below 0x20 stay themselves, which keeps a tab
    // a tab.
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<char16_t>(b < 0x20 ? b : 0xF000 + b);
    if (font == kSymbolFont) {
        // The array starts at byte 0x20, hence the offset: byte 0xB7 reads entry 0x97, the bullet
        // U+2022. A zero entry means no character, and the byte keeps its private-use place, as
        // 0x80 keeps U+F080.
        for (int b = 0x20; b < 256; ++b)
            if (const char16_t c = kSymbolChars[b - 0x20]; c != 0)
                table[static_cast<std::size_t>(b)] = c;
    } else if (font == kWingdingsFont) {
        // The list of pairs has no entry for the blank. Without this line it would be U+F020,
        // which Reader::holdBlanks would not take for a blank.
        table[0x20] = u' ';
        // The list has gaps, and a byte it lacks keeps its private-use place: 0x6C becomes U+25CF,
        // but 0x21 stays U+F021.
        for (const auto& [byte, c] : kWingdingsChars)
            table[byte] = c;
    } else {
        table[0x20] = u' ';
    }
    return table;
}

} // namespace

Codepage makeCodepage(int number) {
    Codepage page;
    // The number is kept as asked for, even when the page falls back on Windows-1252, because
    // Reader::codepage finds its stored pages by it.
    page.number = number;
    // Symbol pages return early with no encoding name and multiByte false, so their bytes must be
    // read through the table and never handed to a decoder.
    if (number < 0) {
        page.symbol = true;
        page.table = symbolTable(number);
        return page;
    }
    const KnownCodepage* known = knownCodepageOf(number);
    page.encodingName = known ? known->encoding : "windows-1252";
    page.multiByte = known && known->multiByte;
    // Which encodings QStringDecoder supports depends on how Qt was built. When the name is
    // refused, multiByte is cleared too, so that bytes are read through the table instead of being
    // gathered for a run.
    if (!QStringDecoder(page.encodingName.constData()).isValid()) {
        page.encodingName = "windows-1252";
        page.multiByte = false;
    }
    // The lower half is plain ASCII for every page that is no symbol font, multi-byte pages
    // included; levelChars relies on this for bytes below 0x80.
    for (int b = 0; b < 0x80; ++b)
        page.table[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
    // A single-byte page gives one character for each of its upper 128 bytes.
    QByteArray upper(0x80, '\0');
    for (int b = 0; b < 0x80; ++b)
        upper[b] = static_cast<char>(0x80 + b);
    // Stateless keeps nothing from one conversion to the next, so the 128 bytes are decoded as a
    // complete text of their own.
    QStringDecoder decode(page.encodingName.constData(), QStringDecoder::Flag::Stateless);
    // A multi-byte page is not decoded here: its upper bytes in a row would pair up into
    // characters and say nothing about each byte alone.
    const QString decoded = page.multiByte ? QString() : QString(decode(upper));
    // Position stands for byte only if exactly 128 characters came out: in Windows-1252, byte 0xE9
    // takes entry 0x69, U+00E9. With any other length the whole upper half becomes U+FFFD.
    // Multi-byte pages always end up so, and a font name read in such a document page shows U+FFFD
    // for its upper bytes.
    for (int b = 0x80; b < 256; ++b)
        page.table[static_cast<std::size_t>(b)] =
            decoded.size() == 0x80 ? decoded.at(b - 0x80).unicode() : char16_t(0xFFFD);
    return page;
}

} // namespace nestwise::rtf
