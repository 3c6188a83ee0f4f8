// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader's code pages on their own: each single-byte page's table against Qt's own
// decoder of that encoding, the charsets that name pages, and the symbol fonts' tables.
#include "RtfCodepages.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace nestwise::test {
namespace {

using rtf::makeCodepage;

// Every code page number a document may name: each reads as a page whose table is what Qt's
// decoder makes of each upper byte alone, or, for a page of more bytes a character, as a
// decoder. The lower half is ASCII in every page, as RTF's own text is (a decoder of a DOS page
// may swap some control bytes, which are no text in RTF).
TEST(RtfCodepages, EveryPageAgreesWithItsDecoder) {
    int singleByte = 0;
    int multiByte = 0;
    for (int number = 0; number <= 65535; ++number) {
        const int known = rtf::knownCodepage(number);
        if (known != number && known != 1252) ADD_FAILURE() << number << " reads as " << known;
        if (known != number) continue;
        const rtf::Codepage page = makeCodepage(number);
        ASSERT_TRUE(QStringDecoder(page.encodingName.constData()).isValid()) << number;
        EXPECT_FALSE(page.symbol);
        if (page.multiByte) {
            ++multiByte;
            continue;
        }
        ++singleByte;
        for (int b = 0; b < 0x80; ++b)
            EXPECT_EQ(page.table[static_cast<std::size_t>(b)], b) << number;
        for (int b = 0x80; b < 256; ++b) {
            QStringDecoder decode(page.encodingName.constData(), QStringDecoder::Flag::Stateless);
            const QString one = decode(QByteArray(1, static_cast<char>(b)));
            const char16_t expected = one.size() == 1 ? one.at(0).unicode() : u'\uFFFD';
            EXPECT_EQ(page.table[static_cast<std::size_t>(b)], expected) << number << " byte " << b;
        }
    }
    EXPECT_GE(singleByte, 15);
    EXPECT_GE(multiByte, 6);
}

// Pages by what people read in them: the DOS, Windows and Mac pages of Europe.
TEST(RtfCodepages, BytesReadAsTheirPagesLetters) {
    struct Case {
        int page;
        unsigned char byte;
        char16_t c;
    };
    for (const Case& c : {Case{437, 0x82, u'é'}, Case{850, 0x9D, u'Ø'}, Case{1252, 0x80, u'€'},
                          Case{1251, 0xC0, u'А'}, Case{1253, 0xE1, u'α'}, Case{10000, 0x8E, u'é'},
                          Case{10000, 0xA5, u'•'}, Case{10007, 0x80, u'А'}})
        EXPECT_EQ(makeCodepage(c.page).table[c.byte], c.c) << c.page << " " << int{c.byte};
}

// A charset names its page; charset 0 is Windows-1252 whatever the document says, and charsets
// with no page of their own (1, the default, and 256, which word processors write for "the
// document's") leave the document's page.
TEST(RtfCodepages, CharsetsNameTheirPages) {
    struct Case {
        int charset;
        int page;
    };
    for (const Case& c : {Case{0, 1252}, Case{1, 0}, Case{2, rtf::kOtherSymbolFont},
                          Case{77, 10000}, Case{128, 932}, Case{161, 1253}, Case{204, 1251},
                          Case{238, 1250}, Case{255, 850}, Case{256, 0}, Case{65535, 0}})
        EXPECT_EQ(rtf::codepageForCharset(c.charset), c.page) << c.charset;
}

TEST(RtfCodepages, SymbolFontsByTheirOwnTables) {
    EXPECT_EQ(rtf::symbolFontByName(QStringLiteral("symbol")), rtf::kSymbolFont);
    EXPECT_EQ(rtf::symbolFontByName(QStringLiteral("Wingdings")), rtf::kWingdingsFont);
    EXPECT_EQ(rtf::symbolFontByName(QStringLiteral("Webdings")), rtf::kOtherSymbolFont);
    EXPECT_EQ(rtf::symbolFontByName(QStringLiteral("Arial")), 0);
    const rtf::Codepage symbol = makeCodepage(rtf::kSymbolFont);
    EXPECT_TRUE(symbol.symbol);
    EXPECT_EQ(symbol.table['a'], u'α');
    EXPECT_EQ(symbol.table[0xB7], u'•');
    EXPECT_EQ(symbol.table[0x80], u'\uF080'); // no sign of its own: kept at its private place
    const rtf::Codepage wingdings = makeCodepage(rtf::kWingdingsFont);
    EXPECT_EQ(wingdings.table[0xA7], u'▪');
    EXPECT_EQ(wingdings.table[0xFC], u'✔');
    EXPECT_EQ(makeCodepage(rtf::kOtherSymbolFont).table[0x41], u'\uF041');
}

} // namespace
} // namespace nestwise::test
