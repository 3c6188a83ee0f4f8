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

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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

enum class Dest : std::uint8_t { Text, FontTable, ColorTable, Skip };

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
    bool operator==(const ParaState&) const = default;
};

struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int unicodeSkip = 1;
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
    std::array<char16_t, 256> table{};
    QByteArray encodingName;
};

// The code pages the reader knows by name; any other number reads as Windows-1252.
QByteArray encodingNameFor(int codepage) {
    switch (codepage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        if (codepage >= 1250 && codepage <= 1258) return "windows-" + QByteArray::number(codepage);
        return "windows-1252";
    }
}

int knownCodepage(int codepage) {
    return encodingNameFor(codepage) == "windows-1252" ? 1252 : codepage;
}

bool isMultiByte(int codepage) {
    return codepage == 932 || codepage == 936 || codepage == 949 || codepage == 950 ||
           codepage == 65001;
}

// The code page a font's \fcharset stands for; 0 leaves the document's own.
int codepageForCharset(int charset) {
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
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
    default:
        return 0;
    }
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
    Row,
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
    Red,
    Green,
    Blue,
    Char, // a word that stands for one character
};

struct WordInfo {
    Word word;
    char16_t ch = 0;
};

// Eight bytes of the source at a time. A word processor's RTF is mostly short control words,
// and a branch on every byte, taken a different number of times for each word, is most of
// what reading them costs; so a word's letters and its parameter's digits are counted and
// read eight bytes together. The first byte of the eight is the lowest.
constexpr std::uint64_t kEachByte = 0x0101010101010101u;

// The eight bytes from p, as many as there are before end and zeros after them.
std::uint64_t eightBytes(const char* p, const char* end) {
    std::uint64_t bytes = 0;
    if (end - p >= 8) {
        std::memcpy(&bytes, p, 8);
    } else {
        for (int i = 0; p + i < end; ++i)
            bytes |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        return bytes;
    }
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    return bytes;
}

// The n lowest of the eight bytes (n from 0 to 8).
constexpr std::uint64_t lowBytes(int n) {
    return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}

// How many of the bytes, from the lowest up, lie strictly between `above` and `below` (both at
// most 128); a byte of 128 or more never does.
int leadingBetween(std::uint64_t bytes, std::uint64_t above, std::uint64_t below) {
    const std::uint64_t low7 = bytes & (kEachByte * 127);
    const std::uint64_t inside = (kEachByte * (127 + below) - low7) & ~bytes &
                                 (low7 + kEachByte * (127 - above)) & (kEachByte * 128);
    const std::uint64_t outside = ~inside & (kEachByte * 128);
    return outside == 0 ? 8 : std::countr_zero(outside) / 8;
}

int leadingLetters(std::uint64_t bytes) {
    // Lower case and upper case differ in one bit; with it set, the letters are 'a' to 'z'.
    return leadingBetween(bytes | (kEachByte * 0x20), 'a' - 1, 'z' + 1);
}

int leadingDigits(std::uint64_t bytes) {
    return leadingBetween(bytes, '0' - 1, '9' + 1);
}

// The number the n lowest bytes write in decimal digits (n from 1 to 8).
std::int64_t digitsValue(std::uint64_t bytes, int n) {
    // The digits' values, last digit in the highest byte, zeros before the first.
    std::uint64_t v = ((bytes ^ (kEachByte * '0')) & lowBytes(n)) << (8 * (8 - n));
    v = v * 10 + (v >> 8); // two-digit numbers in every other byte
    v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
        32;
    return static_cast<std::int64_t>(v);
}

// The control words by name: a small open-addressed table with a cheap hash, because a word
// processor's RTF is mostly control words and each one is looked up. Most of a word
// processor's words are ones the reader does not act on, so a lookup usually misses; each slot
// keeps its name's hash, so that a miss is settled without comparing names.
class WordTable {
public:
    // A name's hash is built from its bytes eight at a time, so that the reader works it out
    // while it scans the word: one step for each eight letters, the last step with what is
    // left of them (maybe none), each as eightBytes gives them.
    static constexpr std::uint64_t hashStep(std::uint64_t h, std::uint64_t eight) {
        return (h ^ eight) * 0x9E3779B97F4A7C15u;
    }
    static constexpr std::uint64_t hash(std::string_view name) {
        std::uint64_t h = 0;
        for (std::size_t i = 0;; i += 8) {
            std::uint64_t eight = 0;
            for (std::size_t j = 0; j < 8 && i + j < name.size(); ++j)
                eight |= std::uint64_t{static_cast<unsigned char>(name[i + j])} << (8 * j);
            h = hashStep(h, eight);
            if (name.size() - i < 8) return h;
        }
    }

    WordTable(std::initializer_list<std::pair<std::string_view, WordInfo>> known) {
        for (const auto& [name, info] : known)
            add(name, info);
    }
    void add(std::string_view name, WordInfo info) {
        const std::uint64_t h = hash(name);
        std::size_t slot = slotOf(h);
        while (!m_slots[slot].name.empty() && m_slots[slot].name != name)
            slot = (slot + 1) & kMask;
        m_slots[slot] = {name, h, info};
    }
    // `h` is hash(name).
    const WordInfo* find(std::string_view name, std::uint64_t h) const {
        for (std::size_t slot = slotOf(h);; slot = (slot + 1) & kMask) {
            const Slot& s = m_slots[slot];
            if (s.name.empty()) return nullptr;
            if (s.hash == h && s.name == name) return &s.info;
        }
    }

private:
    static constexpr int kBits = 9;
    static constexpr std::size_t kSize = std::size_t{1} << kBits; // less than half full
    static constexpr std::size_t kMask = kSize - 1;
    struct Slot {
        std::string_view name;
        std::uint64_t hash = 0;
        WordInfo info{Word::Unknown};
    };
    // The hash's highest bits are its best mixed.
    static std::size_t slotOf(std::uint64_t h) {
        return static_cast<std::size_t>(h >> (64 - kBits));
    }
    std::array<Slot, kSize> m_slots{};
};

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
            {"nestcell", {Word::Cell}},
            {"row", {Word::Row}},
            {"nestrow", {Word::Row}},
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
        for (std::string_view skipped : {"info",
                                         "stylesheet",
                                         "pict",
                                         "object",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "listtable",
                                         "listoverridetable",
                                         "revtbl",
                                         "rsidtbl",
                                         "generator",
                                         "filetbl",
                                         "xmlnstbl",
                                         "pgdsctbl",
                                         "themedata",
                                         "colorschememapping",
                                         "latentstyles",
                                         "datastore",
                                         "fldinst",
                                         "bkmkstart",
                                         "bkmkend",
                                         "xe",
                                         "tc",
                                         "txe",
                                         "annotation",
                                         "atnid",
                                         "atnauthor",
                                         "nonshppict",
                                         "shp",
                                         "shpinst",
                                         "do",
                                         "pn",
                                         "userprops",
                                         "docvar",
                                         "template",
                                         "ftnsep",
                                         "ftnsepc",
                                         "ftncn",
                                         "aftnsep",
                                         "aftnsepc",
                                         "aftncn",
                                         "private",
                                         "fchars",
                                         "lchars",
                                         "mmathPr",
                                         "objdata",
                                         "falt",
                                         "panose",
                                         "title",
                                         "author",
                                         "operator",
                                         "comment"})
            t.add(skipped, WordInfo{Word::SkipDest});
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
        : m_p(source.data()), m_end(source.data() + source.size()), m_cursor(&document) {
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
    // `hash` is the table's hash of the name.
    void word(std::string_view name, std::uint64_t hash, bool hasParam, std::int64_t param);
    void word(std::string_view name, bool hasParam, std::int64_t param) {
        word(name, WordTable::hash(name), hasParam, param);
    }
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
        if (length > 0 && beginAppend()) m_run.append(QLatin1StringView(text, length));
    }
    void appendChar(char16_t c) { appendText(QStringView(&c, 1)); }
    void symbolChar(char16_t c);
    void appendByte(unsigned char byte);
    void flushBytes();
    void flushRun();
    void endParagraph();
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
    int m_entryCharset = 0;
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
};

RtfReadResult Reader::run() {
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
    m_groups.pop_back();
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
    std::uint64_t hash = 0;
    for (int letters = 8; letters == 8;) {
        const std::uint64_t bytes = eightBytes(m_p, m_end);
        letters = leadingLetters(bytes);
        hash = WordTable::hashStep(hash, bytes & lowBytes(letters));
        m_p += letters;
    }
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
    const std::uint64_t bytes = eightBytes(m_p, m_end);
    if (const int digits = leadingDigits(bytes); digits > 0) {
        hasParam = true;
        param = digitsValue(bytes, digits);
        m_p += digits;
        if (digits == 8) {
            for (; m_p < m_end && isDigit(*m_p); ++m_p)
                if (param < kSaturated) param = param * 10 + (*m_p - '0');
        }
    }
    if (negative) param = -param;
    if (m_p < m_end && *m_p == ' ') ++m_p;
    if (name.size() > kMaxWordLength) return;
    word(name, hash, hasParam, param);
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
        }
        return;
    }
    case '*':
        flushBytes();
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

void Reader::word(std::string_view name, std::uint64_t hash, bool hasParam, std::int64_t param) {
    const WordInfo* found = m_words.find(name, hash);
    if (found == nullptr) return;
    const Word w = found->word;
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
        default:
            break;
        }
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
        m_entryCharset = 0;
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
        endParagraph();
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
        m_cellBreak = true;
        break;
    case Word::Char:
        appendChar(found->ch);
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
    if (dest == Dest::FontTable || dest == Dest::ColorTable) {
        for (; p < stop; ++p)
            dest == Dest::FontTable ? fontTableText(*p) : colorTableText(*p);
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
        font.codepage = codepageForCharset(m_entryCharset); // a known page, or 0
        auto key = m_familiesKeys.constFind(font.families);
        if (key == m_familiesKeys.constEnd())
            key = m_familiesKeys.insert(font.families, static_cast<int>(m_familiesKeys.size()));
        font.familiesKey = *key;
        m_fonts[m_entryNumber] = std::move(font);
        m_entryName.clear();
        m_entryFamily = Family::Any;
        m_entryCharset = 0;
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
    page->encodingName = encodingNameFor(number);
    page->multiByte = isMultiByte(number);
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
    if (m_blockPending) startPendingBlock();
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
    flushRun();
    if (m_blockPending) startPendingBlock();
    applyBlockFormat(top().para, top().ch);
    m_blockPending = true;
}

void Reader::finish() {
    flushBytes();
    flushRun();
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
