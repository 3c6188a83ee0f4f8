// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed inputs of the fuzz targets: estimates files made by the program's own writer
// (whole, cut short, and spoilt the way a pasted line feed once spoilt them), RTF sources (the
// shipped template, word processors' documents from the test data and small hand-made ones),
// and for the other targets the bytes that make each target build a chosen case. Run it as
//   build/bin/fuzz_make_seeds tests/fuzz/corpus
// and commit what changes; the targets replay these files in ctest.
#include "EstimatesFile.h"
#include "FuzzSupport.h"

#include <QList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>

using namespace nestwise;
namespace fs = std::filesystem;

namespace {

// Set once by main before any seed function runs; put joins each target's folder to it, so nothing
// may write a seed earlier.
fs::path root;

// Writes one seed to root/target/name, creating the folder on demand. An existing seed of that
// name is replaced, but seeds that are no longer generated stay in the folder. Binary mode
// matters: text mode could translate the line ends that several seeds are about.
void put(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path folder = root / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// Passes the size along with the pointer, so a zero byte in the data does not end the seed early.
void put(const std::string& target, const std::string& name, const QByteArray& bytes) {
    put(target, name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The worked plan with schedules and both budgets filled.
Estimates workedPlan() {
    Estimates e;
    e.planTypeCode = 1;
    e.frequencyCode = 3;
    // Eleven texts, indices 0 to 10. estimatesSeeds replaces the first and the last of them for
    // its second plan, so their positions matter.
    e.entries = {QStringLiteral("10000"), QStringLiteral("Varied"), QString(),
                 QStringLiteral("20"),    QStringLiteral("11"),     QString(),
                 QStringLiteral("3"),     QStringLiteral("7"),      QStringLiteral("30"),
                 QStringLiteral("25"),    QStringLiteral("$601.52")};
    // Fills slots 1 to 20 and leaves slot 0 at its default; the lists and the budgets below are
    // all filled from index 1. The padding inside the strings is part of the seed's text.
    for (int c = 1; c <= 20; ++c)
        e.lists[0][static_cast<std::size_t>(c)] = "         200.00  1";
    e.lists[2][1] = "            7.5  3";
    e.lists[4][1] = "              3  20";
    // Box n gets n * 12.5 in one budget and n cents in the other, so box 2 holds 25 and 0.02.
    // Differing values make a shifted or swapped box visible, and box 38 supplies a negative
    // amount.
    for (int n = 1; n <= kBudgetBoxes; ++n) {
        e.curBudget[static_cast<std::size_t>(n)] = n * 12.5;
        e.retBudget[static_cast<std::size_t>(n)] = n == 38 ? -250.75 : n * 0.01;
    }
    return e;
}

void estimatesSeeds() {
    // std::get throws if writeEstimates returned its other alternative, so a plan the writer does
    // not turn into bytes stops the run before put is called.
    put("estimates_reader", "empty-plan.rpe", std::get<QByteArray>(writeEstimates(Estimates{})));
    put("estimates_reader", "worked-plan.rpe", std::get<QByteArray>(writeEstimates(workedPlan())));
    Estimates roth = workedPlan();
    roth.planTypeCode = 2;
    roth.frequencyCode = 0;
    roth.entries[0] = QStringLiteral("$1,200.00");
    // Quotes at the start, in the middle and at the end of a field, along with two letters beyond
    // ASCII, test where the reader takes a quoted text to end.
    roth.entries[10] = QStringLiteral("\"Z\u00fcrich\" \u20ac5 \"");
    roth.lists[1][1] = "              4  10";
    put("estimates_reader", "roth-quotes-and-letters.rpe",
        std::get<QByteArray>(writeEstimates(roth)));

    // Splitting at the line feed alone leaves any carriage return at the end of its piece, which
    // is why the replacement lines below end in \r themselves. Joining with a line feed restores
    // the layout. The cut seed adds one more so that its 300th line is complete.
    QList<QByteArray> lines = std::get<QByteArray>(writeEstimates(workedPlan())).split('\n');
    put("estimates_reader", "cut-after-300-lines.rpe", lines.mid(0, 300).join('\n') + '\n');
    // A line feed inside a text field: every later field one line down, so line 509 holds a
    // text where a number belongs.
    QList<QByteArray> pasted = lines;
    // Index 2 is the third line. The new text contains a line feed of its own, so after the join
    // it fills two lines of the file.
    pasted[2] = "\"100\n200\"\r";
    put("estimates_reader", "repro-line-feed-in-a-field.rpe", pasted.join('\n'));
    QList<QByteArray> eightBit = lines;
    // A single byte E9 is a letter in Latin-1 but not valid UTF-8. In the same seed, 1e400 lies
    // beyond the largest double, about 1.8e308.
    eightBit[3] = "\"caf\xE9\"\r";
    eightBit[520] = "1e400\r";
    put("estimates_reader", "eight-bit-text-and-overflowing-budget.rpe", eightBit.join('\n'));
}

void roundTripSeeds() {
    // plan type, frequency, 11 entries (flag, then pieces), 5 lists, 2 budgets.
    auto plan = [](unsigned type, unsigned freq, unsigned piece, unsigned budget) {
        // The writer stores bare bytes with no field names, so the order and limit of every call
        // here must match what the target reads. One byte too many or too few shifts every later
        // choice.
        fuzz::FuzzInputWriter w;
        w.below(3, type);
        w.below(7, freq);
        for (int k = 0; k < 11; ++k) {
            w.flag(true);
            w.below(12, 3);
            // Three pieces, to agree with the count of 3 just written. The last one varies with
            // the entry and wraps to stay below 22: piece 13 with k = 10 gives 23 % 22 = 1.
            for (unsigned p : {piece, 10u, (piece + k) % 22})
                w.below(22, p);
        }
        for (int k = 0; k < 5; ++k) {
            w.below(6, 1);
            // Takes the values 0, 7, 14, 21 and 28, all below the limit, so the reader's modulo
            // leaves them as they are.
            w.below(99, static_cast<unsigned>(k * 7));
            w.below(12, 2);
            w.below(22, 6);
            w.below(22, 11);
        }
        for (int k = 0; k < 2; ++k) {
            w.below(8, 2);
            w.below(kBudgetBoxes, 0);
            w.below(4, 1);
            // The remainder is 57920, which fits the two bytes a limit above 256 takes (226 and
            // 64). The smaller limits around it take one byte each.
            w.below(65536, 123456 % 65536);
            w.below(kBudgetBoxes, 37);
            w.below(4, 2);
            // 0.1 + 0.2 is 0.30000000000000004, which needs 17 significant digits to survive a
            // round trip through text; the other value is the most negative finite double. Both
            // are stored bit for bit.
            w.anyDouble(budget == 0 ? 0.1 + 0.2 : -1.7976931348623157e308);
        }
        return w.data();
    };
    // Between them the three seeds use every plan type from 0 to 2, and the lowest, middle and
    // highest frequency below 7.
    put("estimates_roundtrip", "quotes", plan(0, 3, 0, 0));
    put("estimates_roundtrip", "line-feeds", plan(1, 0, 2, 1));
    put("estimates_roundtrip", "letters-beyond-ascii", plan(2, 6, 13, 0));
}

void parserSeeds() {
    // These seeds are the text itself, with no leading choice bytes. The long mantissa is 1 with
    // 60 zeros and e-70, which is 1e-10: an ordinary result whose digits alone look huge. The byte
    // 80 is a UTF-8 continuation byte with no lead byte, while C3 A9 is a complete letter.
    const std::pair<const char*, std::string> texts[] = {
        {"amount", "$1,234.56"},
        {"period-placement", "12.345"},
        {"years-with-blank", " 5"},
        {"percent-fraction", "7.5"},
        {"percent-below-one", ".08"},
        {"overflow", "1e400"},
        {"long-mantissa", "1" + std::string(60, '0') + "e-70"},
        {"stray-continuation-byte", "12\x80"},
        {"letter-beyond-ascii", "1.5\xC3\xA9"},
        {"two-periods", "12.3."},
        {"minus", "-5"},
        {"exponent-d", " 2 d-2 "},
    };
    for (const auto& [name, text] : texts)
        put("parsers", name, text);
}

void formatSeeds() {
    // Follows FormatFuzz's reading order: mode 0, then eight bytes of the double, then an index
    // into kPatterns. The pattern comes last because that target picks the value first.
    auto value = [](unsigned pattern, double v) {
        fuzz::FuzzInputWriter w;
        w.below(4, 0);
        w.anyDouble(v);
        w.below(6, pattern);
        return w.data();
    };
    put("format", "money", value(0, 1234567.891));
    // 1.005 is stored slightly below its decimal value, but at 15 significant digits it reads
    // 1.00500000000000, so the expected text is $1.01.
    put("format", "half-cent", value(3, 1.005));
    put("format", "negative", value(1, -200));
    put("format", "largest", value(2, 1.7976931348623157e308));
    // The pattern ## has no decimals, so 99.5 rounds up to 100 and outgrows its two placeholders.
    put("format", "years", value(5, 99.5));
    put("format", "budget", value(4, -0.005));
    // Mode 1 builds the value from cents: 0 * 65536 + 267, plus a half, over 100 is 2.675. One
    // step follows, and its true flag moves towards zero; the false flag then leaves the sign
    // positive. The result is still 2.67500000000000 at 15 digits, so $2.68 is expected.
    fuzz::FuzzInputWriter half;
    half.below(4, 1);
    half.below(65536, 0);
    half.below(65536, 267);
    half.below(3, 1);
    half.flag(true);
    half.flag(false);
    half.below(6, 1);
    put("format", "next-to-half-cent", half.data());
    // Mode 3 spells out a pattern of four pieces as indices into that target's kAlphabet: 4 is $,
    // 0 is #, 3 is the period and 1 is the digit 0. The pattern is "$#." with 450 zeros, long
    // enough to show the 25 of 2.5e-300 at decimals 300 and 301.
    fuzz::FuzzInputWriter many;
    many.below(4, 3);
    many.anyDouble(2.5e-300);
    many.below(24, 4);
    for (auto [piece, count] : {std::pair{4u, 1u}, {0u, 0u}, {3u, 0u}, {1u, 450u}}) {
        many.below(8, piece);
        // Only the digit 0 is followed by a repeat count, and the target adds one to it, so 450 is
        // stored as 449. Writing a count for the other pieces would shift the choices after them.
        if (piece == 1) many.below(700, count - 1);
    }
    put("format", "repro-400-decimals", many.data());
}

void varianceSeeds() {
    // The text goes last because rest writes no length: the reader takes whatever remains.
    auto check = [](unsigned which, std::string_view text) {
        fuzz::FuzzInputWriter w;
        w.below(4, which);
        w.rest(text);
        return w.data();
    };
    put("variance", "amount", check(0, "$1,250.00"));
    put("variance", "amount-trailing-period", check(0, "12."));
    put("variance", "repro-amount-stray-byte", check(0, "12\x80"));
    put("variance", "percent", check(1, "1.2.3"));
    put("variance", "percent-caution", check(1, ".5"));
    put("variance", "years", check(2, "05"));
    put("variance", "years-trailing-period", check(2, "10."));
    // The fourth choice is built from fields instead of free text: two rows, each with its value
    // spelt out, its years and one more choice. The years 3 and 17 add up to the 20 written at the
    // end.
    fuzz::FuzzInputWriter w;
    w.below(4, 3);
    w.below(5, 2); // interest
    w.below(12, 2);
    for (auto [value, years] : {std::pair{"7.5", 3u}, {"11", 17u}}) {
        w.below(16, static_cast<unsigned>(std::string_view(value).size()));
        // Each character is written as an index, digits as themselves and the period as 10, so
        // "7.5" becomes the length 3 and then 7, 10, 5.
        for (char c : std::string_view(value))
            w.below(21, c == '.' ? 10u : static_cast<unsigned>(c - '0'));
        w.below(100, years);
        w.below(8, 1);
    }
    w.flag(false);
    w.below(100, 20);
    put("variance", "schedule", w.data());
}

// Reads a whole file unchanged; stream buffer iterators do not skip white space as >> would. A
// file that cannot be opened ends the program with status 1, leaving the seeds already written in
// place.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << path << '\n';
        std::exit(1);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives an empty string when times is zero or negative.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k)
        out += text;
    return out;
}

void rtfSeeds() {
    const fs::path source = NESTWISE_SOURCE_DIR;
    put("rtf_reader", "template.rtf", fileBytes(source / "data/Explanations.rtf"));
    for (const char* name : {"international.rtf", "styles.rtf", "table.rtf"})
        put("rtf_reader", std::string("writer-") + name,
            fileBytes(source / "tests/data/rtf-writer" / name));
    // How other programs write RTF: charsets, symbol fonts, Mac pages, tables nested and not.
    for (const char* name :
         {"constructs.rtf", "fcharset0-in-cp932.rtf", "mac-japanese.rtf", "nonesttables.rtf",
          "symbol-bullets.rtf", "table-row-format.rtf", "utf8-bom.rtf"})
        put("rtf_reader", std::string("interop-") + name,
            fileBytes(source / "tests/data/rtf-interop" / name));
    // Raw literals keep RTF's backslashes readable; ordinary ones serve where real control
    // characters or computed runs are needed. In the binary case \bin6 is followed by six raw
    // bytes made of braces and backslashes, which must not count as groups. In the unicode case
    // 55357 and 56832 are the surrogate halves of one character, U+1F600.
    const std::pair<const char*, std::string> sources[] = {
        {"plain", R"({\rtf1 Hello, world.})"},
        {"formats",
         R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman Times;}})"
         R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
         R"(\pard\qc\sb240\sa120\f1\fs36\b Title\b0\par)"
         R"(\pard\qj\li720\ri360\fi-360\f0\fs22 {\i italic} {\ul under}\ulnone  {\strike gone})"
         R"( \cf1 red\cf0  \highlight2 marked\highlight0  x\super 2\nosupersub  H\sub 2\nosupersub O)"
         R"(\tab tab\line line{\v hidden}\plain plain\par})"},
        {"hex-escapes-and-code-pages",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset128 Gothic;})"
         R"({\f2\fcharset204 Cyr;}{\f3\fcharset177 Heb \'e0;}})"
         R"(caf\'e9 \'80\'85\'9f {\f1 \'82\'a0\'88\'9f\'81}{\f2 \'cf\'f0}{\f3 \'e0\'f9})"
         R"(\ansicpg65001 \'e2\'82\'ac\'f0\'9f\'98\'80\'e2\'82 \pca \'82\mac \'8e})"},
        {"binary-data", "{\\rtf1 a{\\*\\pict\\pngblip\\bin6 }{\\}\\\\ 89504e47}b\\bin3 {}}c"
                        "{\\object\\bin2 \\}d}\\bin-4 e\\bin99999999999 f}"},
        {"unicode",
         R"({\rtf1\uc1 \u233?\u-4064?\uc2\u8364 xx\u55357\u56832??{\uc0\u27700}\u55357 x)"
         R"(\u56832?\uc1\u8212\'97 \u8220\emdash\u8221\lquote  \~\_\-\emdash\bullet\endash)"
         R"(\u65536?\u-32769?\u0?\u10?\u8233?\u64976?\u65279?\u65535?})"},
        {"destinations",
         R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}{\header head}{\footer f})"
         R"(text{\footnote note}{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}})"
         R"({\*\unknown skipped {nested}}{\*\bkmkstart b}{\bkmkend b}\sect end})"},
        {"table-and-pages",
         R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row)"
         R"(\trowd\cellx1000\intbl{\nestcell c}\nestrow\page next\par\page\par last})"},
        {"lists",
         R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\*\listtable{\list)"
         R"(\listtemplateid1{\listlevel\levelnfc23\levelstartat1\levelfollow0{\leveltext)"
         R"(\'01\u-3913 ?;}{\levelnumbers;}\f1}\listid7}{\list{\listlevel\levelnfc0)"
         R"(\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}}{\listlevel\levelnfc4)"
         R"(\levelstartat1\levelfollow1{\leveltext\'04\'00.\'01);}{\levelnumbers\'01\'03;}})"
         R"(\listid8}}{\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1})"
         R"({\listoverride\listid8\listoverridecount0\ls2}}\pard\ls1 one\par\ls2 first\par)"
         R"(\ls2\ilvl1 sub\par\pard{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta .}}b\par)"
         R"(\pard\intbl\ls1 cell\cell\row\pard plain})"},
        {"control-word-edges",
         "{\\rtf1\\fs99999999999999999999 a\\li-99999999999 b\\fi-5\\sb\\sa-0 c\\uc-1 "
         "\\u233 d\\f-2147483649 e\\cf99 f\\" +
             std::string(40, 'x') +
             " g\\b-0h\\i1"
             "0 i\\\r\njump\\\ttab\\'\\'zz\\'4}"},
        {"nested-50", "{\\rtf1 a" + repeated("{\\b ", 50) + "deep" + repeated("}", 50) + "b}"},
        {"nested-past-the-limit",
         "{\\rtf1 a" + repeated("{", 1100) + "deep" + repeated("}", 1100) + "b}"},
        {"unbalanced", R"(  {\rtf1 a{\b b{\i c}}}}d{)"},
        {"not-rtf", "just text\r\nwith {braces} and \\par words"},
        {"cut-in-a-hex-byte", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'8)"},
    };
    for (const auto& [name, text] : sources)
        put("rtf_reader", name, text);

    // The shapes of faults found: small here, they cost time in the square of their size at a
    // megabyte (the benchmarks read them at that size), or put text out of its place and format.
    std::string codePages = "{\\rtf1\\ansi ";
    // The products run from 211 to 63300, so all 300 page numbers differ and the modulo never
    // takes effect. The escaped byte after each switch gives that page something to decode.
    for (int n = 1; n <= 300; ++n)
        codePages += "\\ansicpg" + std::to_string(n * 211 % 65536) + "\\'e9";
    put("rtf_reader", "repro-many-code-pages", codePages + "}");
    put("rtf_reader", "repro-blank-font-name-and-many-groups",
        "{\\rtf1{\\fonttbl " + std::string(2000, ' ') + "\\'a0" + repeated("{}", 1000) + "}x}");
    // Defines 100 fonts and then switches to each one once, so every definition is also looked up.
    std::string fonts = "{\\rtf1{\\fonttbl";
    for (int f = 0; f < 100; ++f)
        fonts += "{\\f" + std::to_string(f) + "\\fswiss F" + std::to_string(f) + ";}";
    fonts += "}";
    for (int f = 0; f < 100; ++f)
        fonts += "\\f" + std::to_string(f) + " w ";
    put("rtf_reader", "repro-many-fonts", fonts + "}");
    // 93 FA and 96 7B are two characters in code page 932. The control words fall between whole
    // characters, never inside a pair, so no character may be lost or moved across them. The
    // second byte 7B is also the ASCII code of an opening brace.
    put("rtf_reader", "repro-double-byte-text-around-control-words",
        std::string_view(R"({\rtf1\ansi\ansicpg932\trowd\intbl \'93\'fa\cell \'96\'7b\cell\row)"
                         R"({\'93\'fa\v}\v \'96\'7b\v0 x\b\'93\'fa\b0\'96\'7b\i\'93\'fa\fs40 x})"));
}

// The bytes that make the metafile target draw a chosen chart or painter program; the order of
// the choices is the target's.
class WmfSeed {
public:
    fuzz::FuzzInputWriter w;
    void chart(unsigned window) {
        w.flag(true); // a chart
        w.flag(true); // a window's size
        w.below(6, window);
    }
    // Sizes are stored less one, so 633 is written as 632. Width and height must lie between 1 and
    // kMaxPixels; a zero would wrap around.
    void painter(unsigned width, unsigned height) {
        w.flag(false); // painter calls
        w.flag(false); // a size of its own
        w.below(kMaxPixels, width - 1);
        w.below(kMaxPixels, height - 1);
    }
    // A listed count is stored as its position in the table, so 46 becomes 3, and the table's
    // order is part of the format. A count absent from it would give 6, which the reader's modulo
    // turns into 0. An unlisted count must be 1 to 400 and is stored less one.
    void points(unsigned count, bool listed) {
        static constexpr unsigned kPointCounts[] = {1, 2, 21, 46, 199, 8001};
        w.flag(listed);
        if (listed)
            w.below(6, static_cast<unsigned>(
                           std::find(std::begin(kPointCounts), std::end(kPointCounts), count) -
                           std::begin(kPointCounts)));
        else
            w.below(400, count - 1);
    }
    void word(unsigned index) {
        w.below(4, 0);
        w.below(8, index);
    }
    // The piece must be shorter than 16 bytes and times below 6000, or the reader would get other
    // numbers. Eight letters repeated 5000 times make 40000 characters from a few bytes of seed.
    void longText(std::string_view piece, unsigned times) {
        w.below(4, 2);
        w.bytes(16, piece);
        w.below(6000, times);
    }
    // Each coordinate is a choice of 0 and then a number, which must stay below 2200.
    void picturePoint(unsigned x, unsigned y) {
        w.below(4, 0);
        w.below(2200, x);
        w.below(4, 0);
        w.below(2200, y);
    }
    // Integer division makes this 2184. As that is above 256, each size takes two bytes.
    static constexpr unsigned kMaxPixels = 32767 / 15;
};

// A painter program is a seed of both metafile targets: the painter target reads it without the
// whole-chart target's first choice, the one between a chart and painter calls.
void putPainter(const std::string& name, const std::string& bytes) {
    put("wmf_writer", name, bytes);
    // The first flag is exactly one byte, so dropping one byte removes that choice and nothing
    // else. This holds only for programs begun with WmfSeed::painter.
    put("wmf_painter", name, std::string_view(bytes).substr(1));
}

void wmfSeeds() {
    // A saved graph of both periods: four legends, 46 points of a balance growing 11 % a year.
    auto chart = [](unsigned window, unsigned count, bool patterned, unsigned grid,
                    unsigned retirement, unsigned style, unsigned power, int legend) {
        WmfSeed s;
        s.chart(window);
        // 8001 has to come from the table, because a count written directly cannot exceed 400.
        const bool listed = count == 46 || count == 8001;
        s.points(count, listed);
        s.w.flag(patterned);
        s.w.below(4, grid);
        // A retirement of 0 means none: the flag is false and no position follows. Otherwise the
        // position must be below count, as 20 is for 46 points.
        s.w.flag(retirement > 0);
        if (retirement > 0) s.w.below(count, retirement);
        s.w.below(5, 4);
        for (unsigned k = 0; k < 4; ++k) {
            // A negative legend picks one of the ready-made words; any other value is the number
            // of times "Balance " is repeated, so 40 gives 320 characters.
            if (legend < 0) {
                s.word(k);
            } else {
                s.longText("Balance ", static_cast<unsigned>(legend));
            }
            s.w.below(7, k == 2 ? 4 : k + 1);
            s.w.below(7, k + 1);
            s.w.below(3, style);
            s.w.below(640, power);
            // For the four legends this byte is 138, 148, 158 and 168, and the next one 135, 132,
            // 129 and 126.
            s.w.byte(static_cast<std::uint8_t>(128 + 10 * (k + 1)));
            s.w.byte(static_cast<std::uint8_t>(128 + 7 - 3 * k));
            // Style 0 writes one byte a point and style 1 a whole double. Style 2 writes nothing
            // here, which keeps the seed with 8001 points small.
            for (unsigned p = 0; p < count && style != 2; ++p) {
                if (style == 0) s.w.byte(static_cast<std::uint8_t>(128 + (p * 7 + k * 31) % 120));
                // Cycles through NaN, infinity, the most negative double, the smallest positive
                // one and a large ordinary value, so that each kind sits next to the others in one
                // series.
                if (style == 1)
                    s.w.anyDouble(p % 5 == 0   ? std::numeric_limits<double>::quiet_NaN()
                                  : p % 5 == 1 ? std::numeric_limits<double>::infinity()
                                  : p % 5 == 2 ? -1.7976931348623157e308
                                  : p % 5 == 3 ? 4.9e-324
                                               : 1e52 * p);
            }
        }
        return s.w.data();
    };
    // The six charts use each window choice from 0 to 5 once, and all three styles.
    put("wmf_writer", "chart-both-periods", chart(4, 46, true, 3, 20, 2, 323, -1));
    put("wmf_writer", "chart-savings-bytes", chart(0, 21, false, 1, 0, 0, 322, -1));
    put("wmf_writer", "chart-huge-values", chart(5, 199, true, 2, 99, 2, 360, -1));
    put("wmf_writer", "chart-tiny-values", chart(2, 30, false, 0, 0, 0, 2, -1));
    put("wmf_writer", "chart-not-numbers", chart(3, 25, false, 3, 0, 1, 0, -1));
    put("wmf_writer", "chart-many-points-long-legends", chart(1, 8001, true, 0, 0, 2, 324, 40));

    // Painter programs: the calls a chart makes, with the operations numbered as the target's.
    WmfSeed text;
    text.painter(633, 353);
    text.w.below(14, 2); // a 12-point font
    text.w.flag(false);
    text.w.below(8, 4);
    text.w.flag(true);
    text.w.flag(false);
    text.w.flag(false);
    text.w.below(14, 0); // a pen of a graph colour, two pixels wide
    text.w.below(8, 1);
    text.w.flag(true);
    text.w.below(6, 2);
    text.w.below(7, 1);
    text.w.flag(false);
    text.w.below(14, 13); // a legend
    text.picturePoint(20, 50);
    text.word(7);
    text.w.below(14, 13); // a caption of 40000 characters
    text.picturePoint(10, 300);
    text.longText("Deposits", 5000);
    putPainter("painter-texts-and-a-long-caption", text.w.data());

    WmfSeed shapes;
    shapes.painter(400, 300);
    shapes.w.below(14, 1); // a hatched brush
    shapes.w.below(4, 2);
    shapes.w.below(8, 2);
    shapes.w.below(15, 11);
    shapes.w.below(14, 6); // save, clip, a long polyline and a polygon
    shapes.w.below(14, 4);
    shapes.picturePoint(10, 10);
    shapes.picturePoint(300, 200);
    shapes.w.below(3, 1);
    for (unsigned op : {9u, 10u}) {
        shapes.w.below(14, op);
        shapes.w.flag(true);
        shapes.w.below(9, op == 9 ? 7 : 6);
        shapes.picturePoint(0, 100);
        shapes.w.byte(129);
        shapes.w.byte(128);
        for (int k = 0; k < 64; ++k)
            shapes.w.byte(static_cast<std::uint8_t>(k * 3));
        // A polygon takes one flag more than a polyline, its fill rule, so the second flag is
        // written for operation 10 only.
        shapes.w.flag(op == 10);
        if (op == 10) shapes.w.flag(true);
    }
    shapes.w.below(14, 7); // restore
    shapes.w.below(14, 8); // a series drawn segment by segment
    shapes.w.flag(false);
    // The count of 40 must agree with the 40 bytes written by the loop below.
    shapes.w.below(64, 40);
    shapes.picturePoint(0, 0);
    shapes.w.byte(160);
    shapes.w.byte(130);
    for (int k = 0; k < 40; ++k)
        shapes.w.byte(static_cast<std::uint8_t>(k));
    shapes.w.flag(false);
    shapes.w.below(14, 12); // a path with an ellipse
    // Gives the points (10, 20), (50, 50), (90, 80) and (130, 110).
    for (int k = 0; k < 4; ++k)
        shapes.picturePoint(10 + 40 * k, 20 + 30 * k);
    shapes.w.flag(true);
    shapes.picturePoint(50, 50);
    shapes.picturePoint(150, 120);
    shapes.w.flag(true);
    putPainter("painter-clip-long-lines-and-shapes", shapes.w.data());

    // Polygons of both fill rules inside a clip and after it: the RESTOREDC that ends the clip
    // brings back the fill mode of its SAVEDC, which the writer once forgot.
    WmfSeed rules;
    rules.painter(200, 100);
    // Appends one five-point polygon to the program under construction; its five wobble bytes must
    // match the count of 5. Only the fill rule differs between calls.
    auto polygon = [&rules](bool winding) {
        rules.w.below(14, 10);
        rules.w.flag(false);
        rules.w.below(64, 5);
        rules.picturePoint(10, 10);
        rules.w.byte(255);
        rules.w.byte(128);
        for (std::uint8_t wobble : {0, 80, 20, 60, 40})
            rules.w.byte(wobble);
        rules.w.flag(true);
        rules.w.flag(winding);
    };
    rules.w.below(14, 4); // clip
    rules.picturePoint(0, 0);
    rules.picturePoint(100, 100);
    rules.w.below(3, 1);
    polygon(true);
    polygon(false);
    rules.w.below(14, 5); // no clip
    rules.w.flag(false);
    // Uses the same rule as the last polygon inside the clip. A writer that still believed that
    // mode to be set would leave it out here and fill by the restored one.
    polygon(false);
    polygon(true);
    putPainter("repro-fill-rule-after-a-clip", rules.w.data());
}

void fileNameSeeds() {
    // Matches FileNamesFuzz: an index into kExtensions, then the path as the remaining bytes.
    auto path = [](unsigned extension, std::string_view text) {
        fuzz::FuzzInputWriter w;
        w.below(4, extension);
        w.rest(text);
        return w.data();
    };
    put("file_names", "own-extension", path(0, "/home/a/plan.rpe"));
    // Only the file name is cut at its first period, so the result is /home/a.b/c.d/plan.txt with
    // the folders' periods intact.
    put("file_names", "period-in-folder", path(1, "/home/a.b/c.d/plan.old.txt"));
    // Where the backslash is no separator the name is plan.v2\draft and becomes plan.rpe; on
    // Windows the folder runs up to the backslash and the name becomes draft.rpe.
    put("file_names", "repro-backslash-in-name", path(0, "/home/a/plan.v2\\draft"));
    put("file_names", "bare-name", path(2, "plan"));
    put("file_names", "letters-beyond-ascii",
        path(3, "/tmp/Z\xC3\xBCrich.x/r\xC3\xA9sum\xC3\xA9.v1"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds <corpus folder>\n";
        return 2;
    }
    // Must come before the calls below, which all write under root. They do not depend on one
    // another, but rtfSeeds can end the program when a source document is missing, and then the
    // metafile seeds are not written.
    root = argv[1];
    estimatesSeeds();
    roundTripSeeds();
    parserSeeds();
    formatSeeds();
    varianceSeeds();
    fileNameSeeds();
    rtfSeeds();
    wmfSeeds();
    return 0;
}
