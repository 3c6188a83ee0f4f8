// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: what it makes of each construct, of documents a word processor wrote, and of
// input that is broken on purpose.
#include "RtfReader.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace nestwise::test {
namespace {

const std::string kDataDir = NESTWISE_TEST_DATA_DIR;

std::string readBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The document's text, one line per block, as UTF-8, with every character as it is held (the
// document's own plain text turns line separators and no-break spaces into plain ones).
std::string textOf(const QTextDocument& doc) {
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(u'\n').toStdString();
}

std::vector<QTextBlock> blocksOf(const QTextDocument& doc) {
    std::vector<QTextBlock> blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks.push_back(b);
    return blocks;
}

// The stretches of a document's text whose characters satisfy the test, in order.
template <typename Test> std::vector<std::string> runsWhere(const QTextDocument& doc, Test test) {
    std::vector<std::string> runs;
    bool open = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        open = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!test(f.charFormat())) {
                open = false;
                continue;
            }
            if (!open) runs.emplace_back();
            runs.back() += f.text().toStdString();
            open = true;
        }
    }
    return runs;
}

std::vector<std::string> boldRuns(const QTextDocument& doc) {
    return runsWhere(doc, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
}

// The format of the character at a position of the document's plain text.
QTextCharFormat formatAt(const QTextDocument& doc, int position) {
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position + 1);
    return c.charFormat();
}

int positionOf(const QTextDocument& doc, const char* text) {
    return static_cast<int>(doc.toPlainText().indexOf(QString::fromUtf8(text)));
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Text: each construct against the text it gives. Blocks are separated by a line feed.

struct TextCase {
    const char* name;
    std::string rtf;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
    return out << c.name;
}

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsAsExpected) {
    QTextDocument doc;
    const RtfReadResult result = readRtf(GetParam().rtf, doc);
    EXPECT_EQ(textOf(doc), GetParam().text);
    EXPECT_TRUE(result.wellFormed);
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, RtfText,
    ::testing::Values(
        TextCase{"PlainWords", R"({\rtf1 Hello, world.})", "Hello, world."},
        TextCase{"LineEndsInTheSourceAreNotText", "{\\rtf1 one\r\ntwo\n three}", "onetwo three"},
        TextCase{"ControlSymbols", R"({\rtf1 a\\b \{c\} d\~e\_f})", "a\\b {c} d\u00A0e\u2011f"},
        TextCase{"ParagraphsLinesAndTabs", R"({\rtf1 one\par two\line three\tab four})",
                 "one\ntwo\u2028three\tfour"},
        TextCase{"BackslashAtALineEndIsAParagraph", "{\\rtf1 one\\\ntwo}", "one\ntwo"},
        TextCase{"EmptyParagraphsStay", R"({\rtf1 one\par\par two\par})", "one\n\ntwo"},
        TextCase{"PageBreakEndsTheParagraph", R"({\rtf1 one\page two})", "one\ntwo"},
        TextCase{"HexBytesAreWindows1252ByDefault", R"({\rtf1\ansi caf\'e9 \'80\'93x\'94})",
                 "café €“x”"},
        TextCase{"HexBytesFollowTheCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "При"},
        TextCase{"HexBytesFollowTheFontCharset",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f0\'e9\f1\'e9})",
                 "éй"},
        TextCase{"DoubleByteCodePage", R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})", "日本"},
        // Charset 0 is Windows-1252 whatever the document's page; a font with no charset, or
        // the default charset 1, keeps the document's page; \cpg names a font's page itself.
        TextCase{"FontCharsetsByTheirTable",
                 R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 A;}{\f1 B;}{\f2\fcharset1 C;})"
                 R"({\f3\fcharset161 D;}{\f4\cpg1253 E;}{\f5\fcharset238 F;}})"
                 R"(\f0\'e9\f1\'e9\f2\'e9\f3\'e9\f4\'e9\f5\'e9})",
                 "éййιιé"},
        TextCase{"MacCodePages",
                 R"({\rtf1\mac \'8e\'a5{\fonttbl{\f0\fcharset89 R;}{\f1\fcharset85 G;}})"
                 R"(\f0\'8f\f1\'e1{\f2\'82\'cd}})",
                 "é•ПαÇÕ"},
        TextCase{"MacJapaneseCodePage", R"({\rtf1\mac\ansicpg10001 \'82\'cd\'82\'b6})", "はじ"},
        TextCase{"ByteOrderMarkBeforeTheHeader", "\xEF\xBB\xBF{\\rtf1\\ansi caf\\'e9}", "café"},
        // Symbol fonts by charset 2 or by name: their bytes, letters and private-use codes are
        // the signs the font shows.
        TextCase{
            "SymbolFontsMapToUnicode",
            R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2 Wingdings;})"
            R"({\f3\fnil\fcharset2 Wingdings 3;}}\f1 abg\'b7\u61623?\'a3 \f2\'9f\'a7\'d8\'e8\'fc)"
            R"(\u-3929?\f3\'41\f0\'b7\u61623?})",
            "αβγ••≤ •▪➢➡✔▪\uF041·•"},
        // A double-byte character stands where its bytes are written: before a cell's end, and
        // shown or hidden as the text around its bytes is.
        TextCase{"DoubleByteCharactersKeepTheirPlace",
                 R"({\rtf1\ansi\ansicpg932\trowd\intbl \'93\'fa\cell \'96\'7b\cell\row\pard)"
                 R"({\'93\'fa\v}\v \'96\'7b\v0 x})",
                 "\n日\n本\n日x"},
        TextCase{"UnicodeSkipsOneStandIn", R"({\rtf1 caf\u233?s \u8364\'80!})", "cafés €!"},
        TextCase{"UnicodeSkipCountIsHonoured", R"({\rtf1\uc2 \u8364\'80\'80x\uc0 \u8364 y})",
                 "€x€y"},
        TextCase{"UnicodeSkipIsScopedToTheGroup", R"({\rtf1{\uc2 \u233??}\u233?z})", "ééz"},
        TextCase{"NegativeUnicodeAndSurrogatePairs", R"({\rtf1 \u-10179?\u-8704?\u-3?})",
                 "😀\uFFFD"},
        TextCase{"StandInSkipStopsAtAGroup", R"({\rtf1\uc3 \u233{x}y})", "éxy"},
        TextCase{"CharacterWords",
                 R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", "—–•‘’“”"},
        TextCase{"IgnorableDestinationsAreSkipped",
                 R"({\rtf1{\*\generator Writer;}{\*\unknownthing {\nested text}}shown})", "shown"},
        TextCase{
            "KnownDestinationsAreSkipped",
            R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}{\header H}A{\footnote F}B})",
            "AB"},
        TextCase{"PictureDataWithBinaryIsSkipped",
                 "{\\rtf1 a{\\pict\\pngblip\\bin6 }{\\}\\\\ 89504e47}b}", "ab"},
        TextCase{"BinaryDataInTextIsSkipped", "{\\rtf1 a\\bin4 {}\\xb}", "ab"},
        TextCase{"FieldShowsItsResult",
                 R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} after})", "link after"},
        TextCase{"HiddenTextIsNotShown", R"({\rtf1 a{\v hidden}b\v c\v0 d})", "abd"},
        TextCase{"UnknownWordsAreIgnored", R"({\rtf1\foo12\barbaz-3 x\qux y})", "xy"},
        // Cells are blocks of a table (after the empty block a document starts with); cell words
        // outside any table keep a row's cells apart by tabs.
        TextCase{
            "TableCellsAreBlocksOfTheirOwn",
            R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\trowd\intbl c\cell d\cell\row})",
            "\na\nb\nc\nd\n"},
        TextCase{"CellsOutsideATableAreTabbed", R"({\rtf1 a\cell b\cell\row c})", "a\tb\nc"},
        // Lists without their text written out: bullets and numbers from the list table, by
        // level, counted on per list; and from a paragraph's own numbering.
        TextCase{"ListsFromTheListTable",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
                 R"({\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23\levelstartat1)"
                 R"(\levelfollow0{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f1}\listid7})"
                 R"({\list{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers)"
                 R"(\'01;}}{\listlevel\levelnfc4\levelstartat1\levelfollow1{\leveltext)"
                 R"(\'04\'00.\'01);}{\levelnumbers\'01\'03;}}\listid8}})"
                 R"({\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1})"
                 R"({\listoverride\listid8\listoverridecount0\ls2}})"
                 R"(\pard\ls1 one\par\ls1 two\par\pard\ls2 first\par\ls2\ilvl1 sub\par)"
                 R"(\ls2\ilvl1 sub2\par\ls2\ilvl0 second\par\pard plain})",
                 "•\tone\n•\ttwo\n1.\tfirst\n1.a) sub\n1.b) sub2\n2.\tsecond\nplain"},
        TextCase{"ListsFromTheParagraphsOwnNumbering",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
                 R"(\pard{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}a\par)"
                 R"(\pard{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta .}}b\par)"
                 R"(\pard{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta .}}c\par)"
                 R"(\pard{\*\pn\pnlvlbody\pnucrm\pnstart1{\pntxta )}}d\par)"
                 R"(\pard{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}e})",
                 "•\ta\n3.\tb\n4.\tc\nI)\td\n•\te"},
        // List text written before the paragraph that puts it in a table goes into the cell.
        TextCase{"ListTextGoesWithItsParagraph",
                 R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}x\par{\listtext\pard\plain\f1\'b7\tab})"
                 R"(\pard\intbl\ls1 cell\cell\row})",
                 "x\n•\tcell\n"},
        TextCase{"TextForReadersWithoutNestedTablesIsSkipped",
                 R"({\rtf1 a{\nonesttables fallback}b})", "ab"},
        // Text in two forms shows its Unicode one; the other is for readers without Unicode.
        TextCase{"UnicodePartOfTextInTwoForms",
                 R"({\rtf1 a {\upr{\b caf\'e9 plain}{\*\ud{caf\u233? \u8364? unicode}}} b})",
                 "a café € unicode b"},
        // List text whose paragraph goes on without its paragraph mark is text all the same,
        // before the text that follows it.
        TextCase{"ListTextFollowedByAParagraphReset",
                 R"({\rtf1{\listtext\'95\tab\pard after}{\pntext\'95\tab}\pard more})",
                 "•\tafter•\tmore"},
        TextCase{"ListTextWithAnUnknownWordForItsEnd", R"({\rtf1\pntext item\paro})", "item"},
        // Groups nested past the depth limit show their text, as word processors show it, in the
        // format of the deepest group; a destination among them is skipped.
        TextCase{"NestedDeeperThanTheLimit",
                 "{\\rtf1 a" + repeated("{\\i ", 5000) + "deep{\\*\\x no}\\tab{\\info no}x" +
                     repeated("}", 5000) + "b}",
                 "adeep\txb"},
        // A document ends at the brace that closes it: what follows is not read.
        TextCase{"ExtraClosingBrace", R"({\rtf1 a}}b)", "a"},
        TextCase{"EndOfFileByteAfterTheEnd", "{\\rtf1 a}\x1A", "a"},
        TextCase{"SecondDocumentAfterTheEnd", R"({\rtf1 first\par}{\rtf1 second\par})", "first"},
        TextCase{"StrayBraceAfterTheEnd", "{\\rtf1 a}\r\n}", "a"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Formats.

TEST(RtfFormat, CharacterFormatsAndTheirGroups) {
    QTextDocument doc;
    readRtf(R"({\rtf1 N1 {\b B1 {\i BI} B2}{\i I1\i0 N2}{\ul U1\ulnone N3}{\strike S1\strike0 N4})"
            R"({\fs36 F1}{\b\i\ul\fs40\plain P1} N5})",
            doc);
    ASSERT_EQ(textOf(doc), "N1 B1 BI B2I1N2U1N3S1N4F1P1 N5");
    const auto at = [&](const char* text) { return formatAt(doc, positionOf(doc, text)); };
    EXPECT_EQ(at("B1").fontWeight(), QFont::Bold);
    EXPECT_EQ(at("BI").fontWeight(), QFont::Bold);
    EXPECT_TRUE(at("BI").fontItalic());
    EXPECT_FALSE(at("B2").fontItalic());
    EXPECT_TRUE(at("I1").fontItalic());
    EXPECT_TRUE(at("U1").fontUnderline());
    EXPECT_TRUE(at("S1").fontStrikeOut());
    EXPECT_DOUBLE_EQ(at("F1").fontPointSize(), 18);
    // \b0-style words, \ulnone and \plain switch off; a closed group restores the plain text.
    for (const char* plain : {"N1", "N2", "N3", "N4", "P1", "N5"}) {
        const QTextCharFormat f = at(plain);
        EXPECT_FALSE(f.fontWeight() == QFont::Bold || f.fontItalic() || f.fontUnderline() ||
                     f.fontStrikeOut())
            << plain;
        EXPECT_DOUBLE_EQ(f.fontPointSize(), 12) << plain;
    }
}

// Bytes of a double-byte code page take the format they are written in, also when the format
// changes right after them.
TEST(RtfFormat, DoubleByteCharactersKeepTheirFormat) {
    QTextDocument doc;
    readRtf(R"({\rtf1\ansi\ansicpg932 \b\'93\'fa\b0\'96\'7b\i\'93\'fa\fs40 x})", doc);
    ASSERT_EQ(textOf(doc), "日本日x");
    EXPECT_EQ(formatAt(doc, 0).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(doc, 1).fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(doc, 1).fontItalic());
    EXPECT_TRUE(formatAt(doc, 2).fontItalic());
    EXPECT_DOUBLE_EQ(formatAt(doc, 2).fontPointSize(), 12);
    EXPECT_DOUBLE_EQ(formatAt(doc, 3).fontPointSize(), 20);
}

TEST(RtfFormat, FontsFallBackOnTheirFamily) {
    QTextDocument doc;
    readRtf(R"({\rtf1\deff1{\fonttbl{\f0\froman\fcharset0 No Such Font At All;})"
            R"({\f1\fswiss Liberation Sans{\*\falt Arial};}\f2\fmodern Courier New;})"
            R"(\f0 serif \f1 sans \f2 mono\plain default})",
            doc);
    const auto at = [&](const char* text) { return formatAt(doc, positionOf(doc, text)); };
    EXPECT_EQ(at("serif").fontFamilies().toStringList(),
              (QStringList{"No Such Font At All", "serif"}));
    EXPECT_EQ(at("sans").fontFamilies().toStringList(),
              (QStringList{"Liberation Sans", "sans-serif"}));
    // The missing font is shown in a serif font, the fixed-pitch one in a fixed-pitch font.
    EXPECT_TRUE(QFontInfo(at("serif").font()).family().contains("Serif"))
        << QFontInfo(at("serif").font()).family().toStdString();
    EXPECT_TRUE(QFontInfo(at("mono").font()).fixedPitch());
    // \plain returns to the default font of \deff.
    EXPECT_EQ(at("default").fontFamilies().toStringList(),
              (QStringList{"Liberation Sans", "sans-serif"}));
}

// Whether a character draws anything at all in a font: Qt draws nothing for a character that
// the resolved font lacks at its place when fontconfig picked that font for the family.
bool inked(const QFont& font, QChar c) {
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont large = font;
        large.setPointSize(32);
        painter.setFont(large);
        painter.setPen(Qt::black);
        painter.drawText(16, 72, QString(c));
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// Symbol's and Wingdings' bytes read as Unicode signs, and each sign is drawn: in the body font,
// not in the symbol font whose installed stand-in lacks them (Word's bullets drew blank).
TEST(RtfFormat, SymbolFontCharactersAreDrawn) {
    for (const char* file :
         {"symbol-font-glyphs.rtf", "symbol-bullets.rtf", "list-hanging-tab.rtf"}) {
        QTextDocument doc;
        ASSERT_TRUE(readRtf(readBytes(kDataDir + "/rtf-interop/" + file), doc).wellFormed);
        int signs = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                for (const QChar c : it.fragment().text()) {
                    if (c.unicode() < 0x80 || c.isSpace()) continue;
                    ++signs;
                    EXPECT_TRUE(inked(it.fragment().charFormat().font(), c))
                        << file << ": U+" << std::hex << int{c.unicode()} << " in "
                        << QFontInfo(it.fragment().charFormat().font()).family().toStdString();
                }
        EXPECT_GT(signs, 0) << file;
    }
}

// Tab stops of the paragraph (\tx, from the page's margin), the stop a hanging indent makes,
// and the document's default stops (\deftab, else half an inch): where the text after a tab
// stands, in pixels from the margin.
struct TabCase {
    const char* name;
    std::string rtf;
    double x;
};

std::ostream& operator<<(std::ostream& out, const TabCase& c) {
    return out << c.name;
}

class RtfTabs : public ::testing::TestWithParam<TabCase> {};

TEST_P(RtfTabs, TextAfterATabStandsAtTheStop) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(GetParam().rtf, doc).wellFormed);
    doc.setTextWidth(800);
    doc.size();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int tab = static_cast<int>(b.text().indexOf(u'\t'));
        if (tab < 0) continue;
        const QTextLine line = b.layout()->lineForTextPosition(tab + 1);
        const double x =
            b.layout()->position().x() + line.cursorToX(tab + 1) - doc.documentMargin();
        EXPECT_NEAR(x, GetParam().x, 0.5) << b.text().toStdString();
    }
}

const std::string kHangingList = readBytes(kDataDir + "/rtf-interop/list-hanging-tab.rtf");

INSTANTIATE_TEST_SUITE_P(
    Stops, RtfTabs,
    ::testing::Values(
        // 720 twips, with \tx720 and with the hanging indent's own stop.
        TabCase{"WordsBulletedList", kHangingList, 48},
        TabCase{"ParagraphStop", R"({\rtf1\tx1500 a\tab b})", 100},
        TabCase{"StopInsideAHangingIndent", R"({\rtf1\li1440\fi-1440\tx720 a\tab b})", 48},
        TabCase{"DefaultStopsEveryHalfInch", R"({\rtf1 a\tab b})", 48},
        TabCase{"DocumentsDefaultStops", R"({\rtf1\deftab360 a\tab b})", 24}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

TEST(RtfFormat, TabStopKinds) {
    QTextDocument doc;
    readRtf(R"({\rtf1\tx500\tqr\tx3000\tqc\tx4500\tqdec\tx6000 a\tab b})", doc);
    const QList<QTextOption::Tab> tabs = doc.begin().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
    EXPECT_EQ(tabs[3].type, QTextOption::DelimiterTab);
    EXPECT_EQ(tabs[3].delimiter, u'.');
    EXPECT_DOUBLE_EQ(tabs[1].position, 200);
}

// A parameter is read whole, however many digits it has: the same indents written with more
// and more leading zeros, from three digits to twelve, and font sizes of one and two digits.
TEST(RtfFormat, ParametersOfEveryLength) {
    std::string rtf = "{\\rtf1\\fs7 a{\\fs36 b}";
    for (int zeros = 0; zeros <= 9; ++zeros) {
        const std::string z(static_cast<std::size_t>(zeros), '0');
        rtf += "\\par\\pard\\li" + z + "720\\fi-" + z + "360 p";
    }
    QTextDocument doc;
    readRtf(rtf + "}", doc);
    EXPECT_DOUBLE_EQ(formatAt(doc, 0).fontPointSize(), 3.5);
    EXPECT_DOUBLE_EQ(formatAt(doc, 1).fontPointSize(), 18);
    const std::vector<QTextBlock> blocks = blocksOf(doc);
    ASSERT_EQ(blocks.size(), 11u);
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_DOUBLE_EQ(blocks[i].blockFormat().leftMargin(), 48) << i + 2 << " digits";
        EXPECT_DOUBLE_EQ(blocks[i].blockFormat().textIndent(), -24) << i + 2 << " digits";
    }
}

TEST(RtfFormat, ColoursComeFromTheColourTable) {
    QTextDocument doc;
    readRtf(
        R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1 r\cf2 b\cf0 a\cf9 z})",
        doc);
    EXPECT_EQ(formatAt(doc, 0).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(doc, 1).foreground().color(), QColor(0, 0, 255));
    // The automatic colour and a colour the table lacks leave the text's colour alone.
    EXPECT_FALSE(formatAt(doc, 2).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(doc, 3).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfFormat, ParagraphFormatsAtTheParagraphMark) {
    QTextDocument doc;
    readRtf(R"({\rtf1\pard\qc centred\par\pard\qr right\par\pard\qj justified\par)"
            R"(\pard\li720\ri360\fi-360\sb240\sa120 indented\par\pard left\par)"
            R"(\qr {\qc inner\par}outer})",
            doc);
    const std::vector<QTextBlock> b = blocksOf(doc);
    ASSERT_EQ(b.size(), 7u) << textOf(doc);
    EXPECT_EQ(b[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(b[1].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(b[2].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Twips become logical pixels, 15 twips to the pixel.
    const QTextBlockFormat indented = b[3].blockFormat();
    EXPECT_DOUBLE_EQ(indented.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(indented.rightMargin(), 24);
    EXPECT_DOUBLE_EQ(indented.textIndent(), -24);
    EXPECT_DOUBLE_EQ(indented.topMargin(), 16);
    EXPECT_DOUBLE_EQ(indented.bottomMargin(), 8);
    const QTextBlockFormat left = b[4].blockFormat();
    EXPECT_EQ(left.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(left.leftMargin(), 0);
    EXPECT_EQ(b[5].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The last paragraph has no mark; it keeps the format its text was written in.
    EXPECT_EQ(b[6].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(RtfFormat, PageBreakStartsTheNextParagraphOnANewPage) {
    QTextDocument doc;
    readRtf(R"({\rtf1 one\page two\par three})", doc);
    const std::vector<QTextBlock> b = blocksOf(doc);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
    EXPECT_EQ(b[1].blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(b[2].blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
}

TEST(RtfFormat, ReadingReplacesTheDocument) {
    QTextDocument doc;
    doc.setPlainText("old content");
    readRtf(R"({\rtf1 new})", doc);
    EXPECT_EQ(textOf(doc), "new");
    EXPECT_FALSE(doc.isUndoAvailable());
}

// ---------------------------------------------------------------------------------------------
// Documents a word processor wrote: LibreOffice Writer saved our own documents as RTF
// (tests/data/rtf-writer, each beside the document it was made from).

struct WriterCase {
    const char* file;
    std::vector<std::string> blocks;
    std::vector<std::string> bold;
    std::vector<Qt::Alignment> alignments;
};

std::ostream& operator<<(std::ostream& out, const WriterCase& c) {
    return out << c.file;
}

class WriterDocument : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterDocument, TextBoldRunsAndAlignments) {
    const WriterCase& c = GetParam();
    const std::string source = readBytes(kDataDir + "/rtf-writer/" + c.file);
    ASSERT_FALSE(source.empty()) << c.file;
    QTextDocument doc;
    EXPECT_TRUE(readRtf(source, doc).wellFormed);
    std::vector<std::string> blocks;
    std::vector<Qt::Alignment> alignments;
    for (const QTextBlock& b : blocksOf(doc)) {
        blocks.push_back(b.text().toStdString());
        alignments.push_back(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    }
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(boldRuns(doc), c.bold);
    EXPECT_EQ(alignments, c.alignments);
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

INSTANTIATE_TEST_SUITE_P(
    Writer, WriterDocument,
    ::testing::Values(
        WriterCase{"styles.rtf",
                   {"\tPlanning for retirement",
                    "Your savings grow by deposits and by interest, less taxes and nothing else.",
                    "A quoted paragraph, set in from both sides and justified, so that its lines "
                    "run from margin to margin when the text is long enough to wrap over more "
                    "than one line.",
                    "Signed, the planner"},
                   {"Planning for retirement", "deposits", "interest"},
                   {kCentre, kLeft, Qt::AlignJustify, Qt::AlignRight}},
        WriterCase{"table.rtf",
                   {"Before the table.", "Year", "Deposit", "Balance", "1", "$200.00", "$12,741.72",
                    "After the table."},
                   {"Year", "Deposit", "Balance"},
                   {kLeft, kLeft, kLeft, kLeft, kCentre, kLeft, kLeft, kLeft}},
        WriterCase{"international.rtf",
                   {"Café, naïve, Größe, Ångström and a price of 5 € — “quoted”.",
                    "Ελληνικά, Привет, 日本語, ∑ and 😀."},
                   {"Привет"},
                   {kLeft, kCentre}}),
    [](const ::testing::TestParamInfo<WriterCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(WriterDocumentFormats, StylesComeThrough) {
    QTextDocument doc;
    readRtf(readBytes(kDataDir + "/rtf-writer/styles.rtf"), doc);
    const auto at = [&](const char* text) { return formatAt(doc, positionOf(doc, text)); };
    EXPECT_DOUBLE_EQ(at("Planning").fontPointSize(), 18);
    EXPECT_TRUE(at("taxes").fontUnderline());
    EXPECT_TRUE(at("nothing else").fontStrikeOut());
    EXPECT_TRUE(at("A quoted").fontItalic());
    EXPECT_EQ(at("the planner").foreground().color(), QColor(0xc9, 0x21, 0x1e));
    EXPECT_EQ(at("Your").fontFamilies().toStringList().value(0), "Liberation Serif");
    const std::vector<QTextBlock> b = blocksOf(doc);
    ASSERT_GE(b.size(), 3u);
    EXPECT_DOUBLE_EQ(b[2].blockFormat().leftMargin(), 48);
    EXPECT_DOUBLE_EQ(b[2].blockFormat().rightMargin(), 48);
}

// ---------------------------------------------------------------------------------------------
// Files made to show how other programs write RTF (tests/data/rtf-interop): each read as the
// word processors read it. Blocks are separated by a line feed.

struct InteropCase {
    const char* file;
    bool wellFormed;
    const char* text;
    int tables;
};

std::ostream& operator<<(std::ostream& out, const InteropCase& c) {
    return out << c.file;
}

class InteropFile : public ::testing::TestWithParam<InteropCase> {};

std::size_t tableCount(const QTextDocument& doc);

TEST_P(InteropFile, ReadsAsWordProcessorsReadIt) {
    const InteropCase& c = GetParam();
    const std::string source = readBytes(kDataDir + "/rtf-interop/" + c.file);
    ASSERT_FALSE(source.empty());
    QTextDocument doc;
    EXPECT_EQ(readRtf(source, doc).wellFormed, c.wellFormed);
    EXPECT_EQ(textOf(doc), c.text);
    EXPECT_EQ(tableCount(doc), static_cast<std::size_t>(c.tables));
}

INSTANTIATE_TEST_SUITE_P(
    Interop, InteropFile,
    ::testing::Values(
        InteropCase{"fcharset0-in-cp932.rtf", true, "café “quoted” © 2024 München\n日本語", 0},
        InteropCase{"symbol-bullets.rtf", true,
                    "WordPad style (Riched20): •\tbullet in Symbol as a byte\n"
                    "LibreOffice, DOCX to RTF: •\tbullet in Symbol as U+F0B7\n"
                    "Wingdings square: ▪\tbullet in Wingdings as U+F0A7",
                    0},
        InteropCase{"table-row-format.rtf", true,
                    "\nDeposits in total\nxtotdep\nInterest in total\nxtotint\nAfter the table", 1},
        InteropCase{"fragment-no-header.rtf", false, "First paragraph of a fragment", 0},
        InteropCase{"utf8-bom.rtf", true, "Hello café", 0},
        InteropCase{"mac-japanese.rtf", true, "Mac OS X TextEdit, Japanese: はじめに", 0},
        InteropCase{"nonesttables.rtf", true, "\n\nInner A\nInner B\nOuter\nAfter the table", 2},
        InteropCase{"constructs.rtf", true,
                    "Title\n1 unicode: café, €, surrogate pair 😀, uc2 あ end\n2 bin:  after "
                    "picture\n3 field: link text after field\n4 hidden: shown shown\n5 footnote: "
                    "text after\n6 table A1\nB1\nA2\nB2\nsecond line in B2\n7 list: 1.\tfirst "
                    "item\n8 tab\tand line\u2028break, emdash —, nbsp a\u00A0b, soft hy\u00ADphen",
                    1},
        InteropCase{"symbol-font-glyphs.rtf", true,
                    "Symbol letters: αβγ Δ Ω, Symbol signs: ≥ ∞ ± √\n"
                    "Bullets: Symbol • Wingdings ▪ • ➢ ✔",
                    0},
        InteropCase{
            "list-hanging-tab.rtf", true,
            "•\tWith a tab stop at the indent (Word writes \\tx720)\n"
            "•\tWithout a tab stop (Writer writes none): Word and Writer still put the text "
            "at the indent",
            0},
        InteropCase{"table-page-width.rtf", true,
                    "A two-column table as wide as the text of a Letter page (9360 twips, 6.5 in), "
                    "as Word and Writer make it:\nDeposits in total\nxtotdep\nInterest in "
                    "total\nxtotint\nAfter the table.",
                    1},
        InteropCase{"fcharset256-ansi.rtf", true, "Windows-1252: €é“x” (expected: €é“x”)", 0},
        InteropCase{"fcharset256-mac.rtf", true, "Mac Roman: Äé•“” (expected: Äé•“”)", 0},
        InteropCase{"trailing-brace.rtf", true,
                    "A complete document, then one closing brace too many after its end "
                    "(LibreOffice and the previous reader show it).",
                    0},
        InteropCase{"trailing-ctrl-z.rtf", true,
                    "A complete document, then the DOS end-of-file byte 0x1A that old editors add.",
                    0},
        InteropCase{"list-space-before-listtext.rtf", true,
                    "●\tCached text first\n●\t A space before the cached text\n●\tNo cached text",
                    0},
        InteropCase{"table-uneven-rows.rtf", true,
                    "\nLabel\nOne cell to the right edge\nA\nB\nC\nAfter the table (the table is "
                    "6000 twips = 400 px wide)",
                    1},
        InteropCase{"list-cocoa-disc.rtf", true,
                    "•\tTextEdit (Mac OS X 10.4) bullet with no list text: a disc", 0}),
    [](const ::testing::TestParamInfo<InteropCase>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '-');
        return name;
    });

// ---------------------------------------------------------------------------------------------
// Tables: rows and cells of a QTextTable, each cell with its own paragraphs and alignments,
// the columns as wide as the cells' edges say.

// The cells of a table, row by row, each as its blocks' texts joined by "|".
std::vector<std::vector<std::string>> cellsOf(QTextTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < table.rows(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            QStringList blocks;
            for (QTextBlock b = cell.firstCursorPosition().block();
                 b.isValid() && b.position() <= cell.lastPosition(); b = b.next())
                if (!QTextCursor(b).currentTable() || QTextCursor(b).currentTable() == &table)
                    blocks << b.text();
            rows.back().push_back(blocks.join(u'|').toStdString());
        }
    }
    return rows;
}

std::vector<QTextTable*> tablesOf(const QTextDocument& doc) {
    std::vector<QTextTable*> tables;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextTable* t = QTextCursor(b).currentTable();
            t && std::find(tables.begin(), tables.end(), t) == tables.end())
            tables.push_back(t);
    return tables;
}

std::size_t tableCount(const QTextDocument& doc) {
    return tablesOf(doc).size();
}

Qt::Alignment alignmentAt(QTextTable& table, int row, int column) {
    return table.cellAt(row, column).firstCursorPosition().blockFormat().alignment() &
           Qt::AlignHorizontal_Mask;
}

TEST(RtfTable, CellsKeepTheirOwnParagraphsAndAlignments) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(readBytes(kDataDir + "/rtf-interop/table-row-format.rtf"), doc).wellFormed);
    const std::vector<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1u);
    QTextTable& t = *tables[0];
    EXPECT_EQ(cellsOf(t), (std::vector<std::vector<std::string>>{
                              {"Deposits in total", "xtotdep"}, {"Interest in total", "xtotint"}}));
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(alignmentAt(t, r, 0), Qt::AlignLeft) << r;
        EXPECT_EQ(alignmentAt(t, r, 1), Qt::AlignRight) << r;
    }
    // The columns are as wide as the cells' edges, 3000 twips each, at 15 twips a pixel.
    const QList<QTextLength> widths = t.format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    for (const QTextLength& w : widths) {
        EXPECT_EQ(w.type(), QTextLength::FixedLength);
        EXPECT_DOUBLE_EQ(w.rawValue(), 200);
    }
    EXPECT_TRUE(formatAt(doc, positionOf(doc, "xtotdep")).fontWeight() == QFont::Bold);
    EXPECT_EQ(doc.lastBlock().text().toStdString(), "After the table");
    EXPECT_FALSE(QTextCursor(doc.lastBlock()).currentTable());

    // A cell of more than one paragraph.
    QTextDocument constructs;
    readRtf(readBytes(kDataDir + "/rtf-interop/constructs.rtf"), constructs);
    ASSERT_EQ(tablesOf(constructs).size(), 1u);
    EXPECT_EQ(cellsOf(*tablesOf(constructs)[0]),
              (std::vector<std::vector<std::string>>{{"6 table A1", "B1"},
                                                     {"A2", "B2|second line in B2"}}));
}

// A nested table sits in its outer cell; the text for readers without nested tables is not
// shown.
TEST(RtfTable, NestedTablesInTheirCell) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(readBytes(kDataDir + "/rtf-interop/nonesttables.rtf"), doc).wellFormed);
    EXPECT_FALSE(doc.toPlainText().contains("for readers without"));
    const std::vector<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 2u);
    QTextTable& outer = *tables[0];
    QTextTable& inner = *tables[1];
    EXPECT_EQ(inner.parentFrame(), &outer);
    EXPECT_EQ(cellsOf(inner), (std::vector<std::vector<std::string>>{{"Inner A", "Inner B"}}));
    EXPECT_EQ(cellsOf(outer), (std::vector<std::vector<std::string>>{{"|Outer"}}));
    ASSERT_EQ(inner.format().columnWidthConstraints().size(), 2);
    EXPECT_DOUBLE_EQ(inner.format().columnWidthConstraints()[1].rawValue(), 2000 / 15.0);
    EXPECT_EQ(doc.lastBlock().text().toStdString(), "After the table");
}

// Rows of more cells than the table has columns add columns; rows of fewer leave cells empty;
// a paragraph outside the table ends it, and a table after it is a table of its own.
TEST(RtfTable, RowsOfDifferentLengths) {
    QTextDocument doc;
    ASSERT_TRUE(
        readRtf(
            R"({\rtf1 before\par\trowd\cellx1000\intbl a\cell\row)"
            R"(\intbl b\cell c\cell d\cell\row\intbl e\cell\row\pard between\par)"
            R"(\trowd\cellx500\cellx900\trqc\clbrdrt\brdrs\cellx1000\intbl f\cell\row\pard after})",
            doc)
            .wellFormed);
    const std::vector<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(cellsOf(*tables[0]), (std::vector<std::vector<std::string>>{
                                       {"a", "", ""}, {"b", "c", "d"}, {"e", "", ""}}));
    EXPECT_EQ(tables[0]->format().border(), 0);
    EXPECT_EQ(cellsOf(*tables[1]), (std::vector<std::vector<std::string>>{{"f", "", ""}}));
    EXPECT_EQ(tables[1]->format().border(), 1);
    EXPECT_EQ(tables[1]->format().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(textOf(doc), "before\na\n\n\nb\nc\nd\ne\n\n\nbetween\nf\n\n\nafter");
}

// Each cell of a table as (row, column, row span, column span, first block's text), once for a
// cell that spans more than one place.
using CellPlaces = std::vector<std::tuple<int, int, int, int, std::string>>;

CellPlaces placesOf(QTextTable& table) {
    CellPlaces places;
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c) continue;
            places.emplace_back(r, c, cell.rowSpan(), cell.columnSpan(),
                                cell.firstCursorPosition().block().text().toStdString());
        }
    return places;
}

std::vector<double> columnWidths(const QTextTable& table) {
    std::vector<double> widths;
    for (const QTextLength& w : table.format().columnWidthConstraints())
        widths.push_back(w.type() == QTextLength::FixedLength ? w.rawValue() : -1);
    return widths;
}

// Rows that divide a table differently keep their own cells' widths: the table's columns are
// bounded by every row's edges, and a cell spans the columns between its own. Horizontally
// merged cells span, vertically merged ones become one cell.
struct RowsCase {
    const char* name;
    std::string rtf;
    CellPlaces places;
    std::vector<double> widths;
};

std::ostream& operator<<(std::ostream& out, const RowsCase& c) {
    return out << c.name;
}

class RtfTableRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RtfTableRows, CellsSpanTheirOwnEdges) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(GetParam().rtf, doc).wellFormed);
    const std::vector<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(placesOf(*tables[0]), GetParam().places);
    EXPECT_EQ(columnWidths(*tables[0]), GetParam().widths);
    EXPECT_EQ(doc.lastBlock().text().toStdString().substr(0, 5), "After");
}

constexpr double k2000 = 2000 / 15.0;

INSTANTIATE_TEST_SUITE_P(
    Rows, RtfTableRows,
    ::testing::Values(
        RowsCase{"UnevenRows",
                 readBytes(kDataDir + "/rtf-interop/table-uneven-rows.rtf"),
                 {{0, 0, 1, 1, "Label"},
                  {0, 1, 1, 2, "One cell to the right edge"},
                  {1, 0, 1, 1, "A"},
                  {1, 1, 1, 1, "B"},
                  {1, 2, 1, 1, "C"}},
                 {k2000, k2000, k2000}},
        // A later row splits the cells of the rows before it, on either side of their text.
        RowsCase{
            "LaterRowSplitsEarlierCells",
            R"({\rtf1\trowd\cellx4000\cellx6000\intbl L\cell R\cell\row)"
            R"(\trowd\cellx2000\cellx4000\cellx5000\cellx6000\intbl a\cell b\cell c\cell d\cell)"
            R"(\row\pard After})",
            {{0, 0, 1, 2, "L"},
             {0, 2, 1, 2, "R"},
             {1, 0, 1, 1, "a"},
             {1, 1, 1, 1, "b"},
             {1, 2, 1, 1, "c"},
             {1, 3, 1, 1, "d"}},
            {k2000, k2000, 1000 / 15.0, 1000 / 15.0}},
        RowsCase{"MergedCells",
                 R"({\rtf1\trowd\clmgf\cellx2000\clmrg\cellx4000\cellx6000)"
                 R"(\intbl wide\cell\cell c\cell\row)"
                 R"(\trowd\clvmgf\cellx2000\cellx4000\cellx6000\intbl tall\cell x\cell y\cell\row)"
                 R"(\trowd\clvmrg\cellx2000\cellx4000\cellx6000\intbl\cell p\cell q\cell\row)"
                 R"(\pard After})",
                 {{0, 0, 1, 2, "wide"},
                  {0, 2, 1, 1, "c"},
                  {1, 0, 2, 1, "tall"},
                  {1, 1, 1, 1, "x"},
                  {1, 2, 1, 1, "y"},
                  {2, 1, 1, 1, "p"},
                  {2, 2, 1, 1, "q"}},
                 {k2000, k2000, k2000}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// A table of more than a thousand rows goes on in a table of its own below, with every row.
TEST(RtfTable, ALongTableKeepsEveryRow) {
    std::string rtf = R"({\rtf1\trowd\cellx1000\cellx2000)";
    for (int row = 1; row <= 1100; ++row)
        rtf += R"(\intbl )" + std::to_string(row) + R"(\cell x\cell\row)";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf + R"(\pard after})", doc).wellFormed);
    const std::vector<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->rows(), 1024);
    EXPECT_EQ(tables[1]->rows(), 1100 - 1024);
    EXPECT_EQ(cellsOf(*tables[1]).back(), (std::vector<std::string>{"1100", "x"}));
    EXPECT_EQ(cellsOf(*tables[1]).front(), (std::vector<std::string>{"1025", "x"}));
    EXPECT_EQ(doc.lastBlock().text().toStdString(), "after");
}

// ---------------------------------------------------------------------------------------------
// Broken input: the reader keeps what it could read, says the source was not well formed,
// and returns.

struct BrokenCase {
    const char* name;
    std::string rtf;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const BrokenCase& c) {
    return out << c.name;
}

class BrokenRtf : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRtf, ReadsWhatItCanAndStops) {
    QTextDocument doc;
    const RtfReadResult result = readRtf(GetParam().rtf, doc);
    EXPECT_FALSE(result.wellFormed);
    EXPECT_EQ(textOf(doc), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Input, BrokenRtf,
    ::testing::Values(
        BrokenCase{"NotRtfAtAll", "just text", "just text"}, BrokenCase{"Empty", "", ""},
        BrokenCase{"MissingClosingBraces", R"({\rtf1 a{\b b{\i c)", "abc"},
        BrokenCase{"StrayClosingBraceFirst", R"(}{\rtf1 a})", ""},
        BrokenCase{"CutInAControlWord", R"({\rtf1 a\pa)", "a"},
        BrokenCase{"CutAfterABackslash", "{\\rtf1 a\\", "a"},
        BrokenCase{"CutInAHexByte", R"({\rtf1 a\'e)", "a"},
        BrokenCase{"CutInAUnicodeStandIn", R"({\rtf1\uc2 a\u233?)", "aé"},
        BrokenCase{"NestedDeepAndNeverClosed", "{\\rtf1 a" + repeated("{\\b ", 100000) + "deep",
                   "adeep"},
        BrokenCase{"CutInsideListText", R"({\rtf1{\listtext bullet\pard text)", "bullettext"},
        BrokenCase{
            "HugeParameters",
            R"({\rtf1\fs99999999999999999999999999 a\li-99999999999999 b)"
            R"(\u99999999999999999 c\uc99999999999 \u233 d\f99999999999999 e\cf88888888888 f)",
            "ab\u00E9ef"},
        BrokenCase{"BinaryLengthPastTheEnd", R"({\rtf1 a\bin999999999 bc})", "a"},
        BrokenCase{"LongestControlWord", "{\\rtf1 a\\" + std::string(1 << 20, 'x') + " b", "ab"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(BrokenRtfLimits, HugeValuesStayWithinAPage) {
    QTextDocument doc;
    readRtf(R"({\rtf1\fs99999999999999 a\par\li99999999\fi-99999999\sb99999999 b\par\bin-5 c})",
            doc);
    EXPECT_LE(formatAt(doc, 0).fontPointSize(), 1638);
    const QTextBlockFormat b = doc.findBlockByNumber(1).blockFormat();
    EXPECT_LE(b.leftMargin(), 22 * 96);
    EXPECT_GE(b.textIndent(), -22 * 96);
    EXPECT_LE(b.topMargin(), 22 * 96);
    EXPECT_EQ(doc.findBlockByNumber(2).text().toStdString(), "c");
}

// Rows of many empty cells, each row a few bytes: the document never holds more characters
// than the source has bytes, so the table ends where it would, and the rest of its rows read as
// paragraphs, with nothing lost.
TEST(BrokenRtfLimits, RowsOfManyEmptyCells) {
    const std::string rtf = R"({\rtf1\trowd)" + repeated(R"(\cellx1)", 63) + R"(\intbl a)" +
                            repeated(R"(\row b)", 400) + "}";
    QTextDocument doc;
    EXPECT_TRUE(readRtf(rtf, doc).wellFormed);
    EXPECT_LE(doc.characterCount(), static_cast<int>(rtf.size()) + 1);
    QString text = doc.toPlainText();
    text.remove(QChar::ParagraphSeparator).remove(u'\n');
    EXPECT_EQ(text.toStdString(), "a" + std::string(400, 'b'));
    EXPECT_FALSE(tablesOf(doc).empty());
}

// Text nested sixteen tables deep opens those tables as it comes. Their cells are paid for by
// the source before the text, not by the text that opens them, held list text and blanks, or
// bytes still to be decoded: those become characters of their own. So the document never holds
// more characters than the source has bytes, and it keeps all of the text, in tables.
class TablesOpenedByText : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(TablesOpenedByText, TakeNoMoreThanTheSourceHolds) {
    const std::string& rtf = GetParam().rtf;
    QTextDocument doc;
    readRtf(rtf, doc);
    EXPECT_LE(doc.characterCount(), static_cast<int>(rtf.size()) + 1);
    std::string text = textOf(doc);
    std::erase(text, '\n');
    EXPECT_EQ(text, GetParam().text);
    EXPECT_FALSE(tablesOf(doc).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Input, TablesOpenedByText,
    ::testing::Values(
        BrokenCase{"Text", R"({\rtf1\itap16 )" + std::string(40, 'x') + "}", std::string(40, 'x')},
        BrokenCase{"BytesThatDoNotDecode",
                   R"({\rtf1\ansicpg65001\itap16 )" + std::string(40, '\xFF') + "}",
                   repeated("\uFFFD", 40)},
        BrokenCase{"ListText", R"({\rtf1\itap16{\listtext )" + std::string(40, 'x') + "}a}",
                   std::string(40, 'x') + "a"},
        BrokenCase{"BlanksAfterListText",
                   R"({\rtf1\itap16{\pntext 1.})" + std::string(40, ' ') + "a}",
                   "1." + std::string(40, ' ') + "a"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Every way of cutting a word processor's document short reads without harm, and gives a
// beginning of the whole document's text.
TEST(BrokenRtfLimits, AFileCutAnywhere) {
    const std::string source = readBytes(kDataDir + "/rtf-writer/international.rtf");
    ASSERT_FALSE(source.empty());
    QTextDocument whole;
    readRtf(source, whole);
    const QString all = whole.toPlainText();
    for (std::size_t cut = 0; cut < source.size(); ++cut) {
        QTextDocument doc;
        EXPECT_FALSE(readRtf(std::string_view(source).substr(0, cut), doc).wellFormed) << cut;
        // A cut inside a stand-in or a surrogate pair may end on a partial character.
        const QString part = doc.toPlainText();
        EXPECT_TRUE(all.startsWith(part.left(part.size() - 2))) << "cut at " << cut;
    }
}

// Random damage to real documents never harms the reader: bytes changed, dropped and doubled.
TEST(BrokenRtfLimits, DamagedDocuments) {
    std::vector<std::string> sources;
    for (const char* file : {"styles.rtf", "table.rtf", "international.rtf"})
        sources.push_back(readBytes(kDataDir + "/rtf-writer/" + file));
    std::mt19937 random(20261220);
    const std::string alphabet = "{}\\'*0123456789abcdefu-; \r\n\x80\xff";
    for (int round = 0; round < 600; ++round) {
        std::string s = sources[static_cast<std::size_t>(round) % sources.size()];
        for (int change = 0; change < 8; ++change) {
            const std::size_t at = random() % s.size();
            switch (random() % 3) {
            case 0:
                s[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                s.erase(at, random() % 16);
                break;
            default:
                s.insert(at, s.substr(at, random() % 64));
                break;
            }
            if (s.empty()) s = "{";
        }
        QTextDocument doc;
        readRtf(s, doc);
        EXPECT_LE(doc.characterCount(), static_cast<int>(s.size()) + 1);
    }
}

} // namespace
} // namespace nestwise::test
