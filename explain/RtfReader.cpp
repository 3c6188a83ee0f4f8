// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: one pass over the source with an explicit stack of group states. Text is
// gathered into runs of one character format and written to the document a run at a time; a
// paragraph's format is the one in force at its end, as RTF defines it.
#include "RtfReader.h"

#include "RtfCodepages.h"
#include "RtfWords.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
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

using rtf::Codepage;
using rtf::kMergeBelow;
using rtf::kMergeInto;
using rtf::kMergeTop;
using rtf::knownCodepage;
using rtf::kSymbolFont;
using rtf::Word;
using rtf::WordInfo;
using rtf::WordTable;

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

// A paragraph holds at most this many tab stops of its own (word processors allow 64, and a
// paragraph of a template uses a few).
constexpr std::size_t kMaxTabStops = 16;
// Word processors stop tabs every half inch where a paragraph sets none.
constexpr int kDefaultTabTwips = 720;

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
    // The paragraph's tab stops (\tx), in twips from the left margin, each with its kind
    // (QTextOption::TabType); the kind of the next stop is named before it.
    // They are held by the reader once for all paragraphs that have the same, and named by
    // their index there, so that a paragraph's state stays small to copy and compare.
    int tabs = 0; // 0: none
    std::uint8_t nextTabKind = 0;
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
    // The group is (in) the plain-text half of a \upr group, which the Unicode half (\ud)
    // stands in for.
    bool uprSkip = false;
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
    std::vector<std::uint8_t> merges; // each cell's kMerge... bits
    int left = 0;
    int gap = -1; // -1: none given
    bool border = false;
    int align = 0; // 0 left, 1 centre, 2 right
    bool nested = false;
};

// A cell of a table row between its left and right edges, in twips, as its row defined it.
struct CellSpan {
    int left;
    int right;
    std::uint8_t merge;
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

// Text read but held back from the run, in the formats it came in. Its length is kept, for
// the document's budget counts it as written.
struct HeldText {
    std::vector<std::pair<CharState, QString>> pieces;
    qsizetype size = 0;

    bool empty() const { return pieces.empty(); }
    void add(const CharState& state, QStringView text) {
        if (pieces.empty() || !(pieces.back().first == state))
            pieces.emplace_back(state, QString());
        pieces.back().second.append(text);
        size += text.size();
    }
    void clear() {
        pieces.clear();
        size = 0;
    }
};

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
    // Text is not read here: a destination that is not shown, or a group past the depth limit
    // inside one that is skipped.
    bool skipping() const { return m_overflowSkip > 0 || m_groups.back().dest == Dest::Skip; }

    void openGroup();
    bool closeGroup();
    void controlWord();
    void controlSymbol(char symbol);
    void word(std::string_view name, bool hasParam, std::int64_t param);
    // Past the depth limit, only the words that write text act, and a skipped destination
    // skips the rest of its group; true when the word is to act.
    bool overflowWord(Word w);
    void fontTableWord(Word w, std::int64_t param);
    void colorTableWord(Word w, std::int64_t param);
    void unicodeWord(Group& g, std::int64_t param);
    // The words of a character's and a paragraph's format and of a table row's definition;
    // each is true when it took the word.
    bool charWord(CharState& ch, Word w, bool hasParam, std::int64_t param);
    bool paraWord(ParaState& para, const WordInfo& found, std::int64_t param);
    bool rowWord(Group& g, const WordInfo& found, std::int64_t param);
    void plainText();
    void fontTableText(char c);
    void appendToFontName(QChar c);
    void colorTableText(char c);

    // Text output. `coming` characters are about to be appended.
    bool beginAppend(qsizetype coming);
    void appendText(QStringView text) {
        if (!text.isEmpty() && !(mayHoldBlanks() && holdBlanks(text)) && beginAppend(text.size()))
            appendToRun(text);
    }
    // Blanks before a list paragraph's list text, as some word processors write them, wait
    // with the list text for the paragraph's first text: they neither make a bullet of their
    // own nor stand before the bullet. True when the text is such blanks, now held.
    bool holdBlanks(QStringView text);
    bool mayHoldBlanks() const {
        const Group& g = m_groups.back();
        return !m_listDone && !m_listTextSeen && !g.listText && (g.para.list > 0 || g.para.pn > 0);
    }
    void appendToRun(QStringView text);
    void appendLatin1(const char* text, qsizetype length) {
        if (length <= 0) return;
        if (mayHoldBlanks() && holdBlanks(QString::fromLatin1(text, length))) return;
        if (!beginAppend(length)) return;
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
    // Rows of a table may divide it differently: the table's columns are bounded by every edge
    // of its rows' cells, and each cell spans the columns between its own edges. The row that
    // starts takes the row definition in force; the first row may take it at its end.
    struct TableLevel;
    void defineRow(TableLevel& level);
    int columnOfCell(const TableLevel& level, std::size_t cell) const;
    void mergeCells(TableLevel& level);
    void setColumnWidths(TableLevel& level);
    // True when the document can take `characters` more without holding more characters than
    // the source had bytes up to here: this bounds what cells and rows may be made. Text read
    // but not yet written counts as written: the run, bytes still to be decoded (none makes
    // more than one character), held list text and blanks, a paragraph mark still to come, and
    // the text being appended, for which the tables and rows are made.
    bool affordable(qsizetype characters) const {
        const qsizetype written = m_cursor.document()->characterCount() + m_run.size();
        const qsizetype unwritten = m_bytes.size() + m_listPieces.size + m_heldBlanks.size +
                                    (m_blockPending ? 1 : 0) + m_coming;
        return m_p - m_begin >= written + unwritten + characters;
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
    // The font that text of a font number is drawn in. Symbol's and Wingdings' bytes are read
    // as the Unicode characters they show, which those fonts, where installed, do not hold at
    // those places: such text is drawn in the body font, as the letters around it are.
    const Font* shownFont(int number) const;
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
    const WordTable& m_words = rtf::words();

    std::vector<Group> m_groups;
    // Groups opened past the depth limit: they hold no state of their own, and their text reads
    // in the state of the deepest group, as word processors show it. A skipped destination
    // among them skips everything up to the end of its group, at this depth.
    std::size_t m_overflow = 0;
    std::size_t m_overflowSkip = 0;
    bool m_sawRtf = false;
    bool m_closed = false;
    int m_pendingSkip = 0; // characters still to skip after \uN
    char16_t m_highSurrogate = 0;

    int m_documentCodepage = 1252;
    int m_defaultTab = kDefaultTabTwips;
    // The sets of tab stops that paragraphs have (a stop's place in twips and its kind), each
    // once; the first is the empty set.
    using TabStop = std::pair<int, std::uint8_t>;
    std::vector<std::vector<TabStop>> m_tabStops{{}};
    // The index of the set of tab stops `tabs` with one stop more.
    int withTabStop(int tabs, TabStop stop);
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
    qsizetype m_coming = 0;       // the characters being appended, read but not yet in the run

    // The open tables, outermost first.
    struct TableLevel {
        QTextTable* table = nullptr;
        int row = 0;
        int column = 0;
        std::size_t cell = 0;   // the cell of the row, which may span columns
        bool cellEnded = false; // the next content goes into the next cell
        bool rowEnded = false;  // the next content starts a new row
        // The right edges of the columns, in twips, from the left edge; and each defined row's
        // cells.
        std::vector<int> edges;
        int left = 0;
        std::vector<std::vector<CellSpan>> rows;
    };
    std::vector<TableLevel> m_tables;
    RowDef m_rowDef;
    bool m_cellBorderNext = false;    // a cell border was named; its kind comes next
    std::uint8_t m_cellMergeNext = 0; // how the next cell defined merges with its neighbours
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
    HeldText m_listPieces;
    HeldText m_heldBlanks;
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
    // Whatever follows the document's end is not read, as word processors do: a brace too
    // many, an end-of-file byte, another document.
    return {m_sawRtf && m_closed, static_cast<std::size_t>(m_p - m_begin)};
}

void Reader::openGroup() {
    flushBytes();
    m_pendingSkip = 0;
    if (m_overflow > 0 || static_cast<int>(m_groups.size()) > kMaxRtfGroupDepth) {
        ++m_overflow;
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
        if (m_overflowSkip == m_overflow) m_overflowSkip = 0;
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
        if (m_overflow > 0) {
            if (m_overflowSkip == 0) m_overflowSkip = m_overflow;
            return;
        }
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
    if (m_overflow > 0 && !overflowWord(w)) return;
    Group& g = top();
    // Of the destinations marked \* the reader reads a nested table's row properties.
    if (g.starred) {
        g.starred = false;
        if (w == Word::NestTableProps) {
            g.dest = g.beforeStar;
            g.nestProps = true;
            return;
        }
        if (w == Word::Pn || w == Word::ListTable || w == Word::ListOverrideTable ||
            w == Word::UnicodePart)
            g.dest = g.beforeStar;
    }
    if (g.dest == Dest::Skip) return;
    if (w == Word::SkipDest) {
        g.dest = Dest::Skip;
        return;
    }

    if (g.dest == Dest::FontTable) {
        fontTableWord(w, param);
        return;
    }
    if (g.dest == Dest::ListTable || g.dest == Dest::ListOverrides || g.dest == Dest::Pn ||
        g.dest == Dest::LevelText || g.dest == Dest::PnBefore || g.dest == Dest::PnAfter) {
        listWord(g, found, param);
        return;
    }
    if (g.dest == Dest::ColorTable) {
        colorTableWord(w, param);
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
    if (charWord(g.ch, w, hasParam, param) || paraWord(g.para, found, param) ||
        rowWord(g, found, param))
        return;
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
    case Word::ListTable:
        g.dest = Dest::ListTable;
        break;
    case Word::ListOverrideTable:
        g.dest = Dest::ListOverrides;
        break;
    case Word::ListText:
        g.listText = true;
        if (!m_listDone) m_listTextSeen = true;
        break;
    case Word::Pn:
        g.dest = Dest::Pn;
        m_pnCurrent = Numbering{};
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
    case Word::PlainPart:
        g.uprSkip = true;
        break;
    case Word::UnicodePart:
        g.uprSkip = false;
        break;
    case Word::DefaultTab:
        if (hasParam && param > 0) m_defaultTab = clamp(param, 1, kMaxTwips);
        break;
    case Word::UnicodeSkip:
        g.unicodeSkip = clamp(param, 0, kMaxUnicodeSkip);
        break;
    case Word::Unicode:
        unicodeWord(g, param);
        break;

    default:
        break;
    }
}

void Reader::fontTableWord(Word w, std::int64_t param) {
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
        m_entryCharset = clamp(param, 0, 65535);
        break;
    case Word::Cpg:
        m_entryCpg = clamp(param, 0, 65535);
        break;
    default:
        break;
    }
}

void Reader::colorTableWord(Word w, std::int64_t param) {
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
}

// A Unicode character, \uN.
void Reader::unicodeWord(Group& g, std::int64_t param) {
    m_pendingSkip = g.unicodeSkip;
    // A number that is no 16-bit character gives none; its stand-in is still skipped.
    if (param < -32768 || param > 65535) return;
    const auto code = static_cast<char16_t>(param < 0 ? param + 65536 : param);
    if (code >= 0xD800 && code <= 0xDBFF) {
        m_highSurrogate = code;
        return;
    }
    if (code >= 0xDC00 && code <= 0xDFFF) {
        if (m_highSurrogate != 0) {
            const char16_t pair[2] = {m_highSurrogate, code};
            m_highSurrogate = 0;
            appendText(QStringView(pair, 2));
        }
        return;
    }
    // A symbol font's character written by its private-use place, as word processors
    // write them, is read by the font's table. Word processors also write these places in
    // text whose symbol font they have lost (a list's bullet whose font the font table
    // lacks): those are read as Symbol's, the font nearly all such bullets are set in.
    if (code >= 0xF020 && code <= 0xF0FF) {
        const Codepage& page = currentCodepage();
        appendChar((page.symbol ? page : codepage(kSymbolFont)).table[code - 0xF000]);
        return;
    }
    appendChar(code);
}

int Reader::withTabStop(int tabs, TabStop stop) {
    constexpr std::size_t kMaxTabSets = 256;
    std::vector<TabStop> set = m_tabStops[static_cast<std::size_t>(tabs)];
    if (set.size() >= kMaxTabStops) return tabs;
    set.push_back(stop);
    const auto known = std::find(m_tabStops.begin(), m_tabStops.end(), set);
    if (known != m_tabStops.end()) return static_cast<int>(known - m_tabStops.begin());
    if (m_tabStops.size() >= kMaxTabSets) return tabs;
    m_tabStops.push_back(std::move(set));
    return static_cast<int>(m_tabStops.size() - 1);
}

// The words of a character's format.
bool Reader::charWord(CharState& ch, Word w, bool hasParam, std::int64_t param) {
    const auto on = [&] { return !hasParam || param != 0; };
    switch (w) {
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
    default:
        return false;
    }
    return true;
}

// The words of a paragraph's format, its table nesting and its list.
bool Reader::paraWord(ParaState& para, const WordInfo& found, std::int64_t param) {
    switch (found.word) {
    case Word::InTable:
        para.inTable = true;
        break;
    case Word::ListNumber:
        para.list = clamp(param, 0, INT32_MAX);
        break;
    case Word::ListLevelNumber:
        para.level = clamp(param, 0, kMaxLevels - 1);
        break;
    case Word::TableLevel:
        para.tableLevel = clamp(param, 0, kMaxTableDepth);
        break;
    case Word::Pard:
        para = ParaState{};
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
    case Word::TabKind:
        para.nextTabKind = static_cast<std::uint8_t>(found.ch);
        break;
    case Word::TabStop:
        para.tabs = withTabStop(para.tabs, {clamp(param, 0, kMaxTwips), para.nextTabKind});
        para.nextTabKind = 0;
        break;
    default:
        return false;
    }
    return true;
}

// The words of a table row's definition.
bool Reader::rowWord(Group& g, const WordInfo& found, std::int64_t param) {
    switch (found.word) {
    case Word::RowDefault:
        m_rowDef = RowDef{};
        m_rowDef.nested = g.nestProps;
        m_cellBorderNext = false;
        m_cellMergeNext = 0;
        break;
    case Word::CellEdge:
        if (m_rowDef.cellx.size() < static_cast<std::size_t>(kMaxColumns)) {
            m_rowDef.cellx.push_back(clamp(param, -kMaxTwips, kMaxTwips));
            m_rowDef.merges.push_back(m_cellMergeNext);
        }
        m_cellMergeNext = 0;
        break;
    case Word::CellMerge:
        m_cellMergeNext |= static_cast<std::uint8_t>(found.ch);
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
    default:
        return false;
    }
    return true;
}

bool Reader::overflowWord(Word w) {
    if (m_overflowSkip > 0) return false;
    switch (w) {
    case Word::SkipDest:
        m_overflowSkip = m_overflow;
        return false;
    case Word::Par:
    case Word::Line:
    case Word::Tab:
    case Word::Page:
    case Word::Char:
    case Word::Unicode:
        return true;
    default:
        return false;
    }
}

// A stretch of characters between control words and braces.
void Reader::plainText() {
    const Dest dest = skipping() ? Dest::Skip : top().dest;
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
    // The text is read piece by piece, so that the tables and rows its first piece opens are
    // paid for by the source up to that piece, not by the pieces still to come.
    // A symbol font's letters and digits are signs of its own.
    if (const Codepage& page = currentCodepage(); page.symbol) {
        for (; p < stop; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            m_p = p + 1;
            if (c >= 0x20 || c == '\t') appendChar(page.table[c]);
        }
        return;
    }
    while (p < stop) {
        const char* ascii = p;
        while (p < stop && static_cast<unsigned char>(*p) >= 0x20 &&
               static_cast<unsigned char>(*p) < 0x80)
            ++p;
        m_p = p;
        appendLatin1(ascii, p - ascii);
        if (p >= stop) break;
        const auto c = static_cast<unsigned char>(*p++);
        m_p = p;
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
        font.codepage = rtf::symbolFontByName(name);
        if (font.codepage == 0 && m_entryCharset >= 0)
            font.codepage = rtf::codepageForCharset(m_entryCharset);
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
    m_codepages.push_back(std::make_unique<Codepage>(rtf::makeCodepage(number)));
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
    if (!text.isEmpty() && beginAppend(text.size())) appendToRun(text);
}

void Reader::appendToRun(QStringView text) {
    if (m_capturing) {
        m_listPieces.add(top().ch, text);
        return;
    }
    m_run.append(text);
    for (QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\uFDD0' ||
            c == u'\uFDD1')
            m_runEndsBlocks = true;
}

bool Reader::holdBlanks(QStringView text) {
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; })) return false;
    if (skipping() || top().dest != Dest::Text || top().ch.hidden || top().uprSkip) return true;
    if (!affordable(text.size())) return true;
    m_heldBlanks.add(top().ch, text);
    return true;
}

// Makes the run ready to take text in the present format; false when text is not shown here.
bool Reader::beginAppend(qsizetype coming) {
    if (skipping() || top().dest != Dest::Text || top().ch.hidden || top().uprSkip) return false;
    m_highSurrogate = 0; // a surrogate pair is only one when nothing stands between its halves
    // Keep the order: bytes gathered before this text are decoded first.
    if (!m_bytes.isEmpty()) flushBytes();
    // A paragraph's list text waits for the paragraph's first text, because a word processor
    // writes it before the paragraph's own properties, which may put it in a table.
    m_capturing = top().listText && !m_listDone;
    if (m_capturing) return true;
    m_coming = coming;
    placeInTables(top().para.depth());
    if (m_blockPending) startPendingBlock();
    if (!m_listDone) writeListText();
    m_coming = 0;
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
    if (skipping() || top().dest != Dest::Text || top().uprSkip) return;
    m_coming = 1; // the paragraph mark
    placeInTables(top().para.depth());
    m_coming = 0;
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
    if (skipping() || top().dest != Dest::Text || top().uprSkip) return;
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
    if (skipping() || top().dest != Dest::Text || top().uprSkip) return;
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
    if (level.edges.empty() && !m_rowDef.cellx.empty() && m_rowDef.nested == (depth > 1))
        defineRow(level);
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
            level.cell = 0;
            if (!m_rowDef.cellx.empty() && m_rowDef.nested == (m_tables.size() > 1))
                defineRow(level);
            level.column = columnOfCell(level, 0);
            moveInto(table.cellAt(level.row, level.column).firstPosition());
        } else if (level.cellEnded) {
            level.cellEnded = false;
            const int next = std::max(level.column + 1, columnOfCell(level, level.cell + 1));
            if (next >= table.columns() &&
                (table.columns() >= kMaxColumns || !affordable(table.rows()))) {
                // A cell past the last column the table can have joins the last cell.
                m_blockPending = true;
            } else {
                if (next >= table.columns()) table.appendColumns(next + 1 - table.columns());
                ++level.cell;
                level.column = next;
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
    m_tables.emplace_back().table = table;
    if (defined) defineRow(m_tables.back());
    moveInto(m_cursor.position());
    return true;
}

void Reader::closeTable() {
    flushRun();
    TableLevel level = std::move(m_tables.back());
    m_tables.pop_back();
    QTextTable& table = *level.table;
    if (table.rows() > level.row + 1) table.removeRows(level.row + 1, table.rows() - level.row - 1);
    mergeCells(level);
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

void Reader::defineRow(TableLevel& level) {
    QTextTable& table = *level.table;
    if (level.row < 0 || level.row >= kMaxTableRows) return;
    const bool first = level.edges.empty();
    if (first) level.left = m_rowDef.left;
    // Each edge right of the one before, so that every cell has columns of its own.
    std::vector<CellSpan> cells;
    int left = m_rowDef.left;
    for (std::size_t i = 0; i < m_rowDef.cellx.size(); ++i) {
        const int right = std::max(m_rowDef.cellx[i], left + 1);
        cells.push_back(
            {left, right, i < m_rowDef.merges.size() ? m_rowDef.merges[i] : std::uint8_t{0}});
        left = right;
    }
    // A new edge splits a column in two: the cells of the rows before that spanned it are
    // merged across both at the table's end, and each row's content stays in the column of its
    // cell's left edge.
    bool changed = first;
    for (const CellSpan& cell : cells) {
        const auto at = std::lower_bound(level.edges.begin(), level.edges.end(), cell.right);
        if (at != level.edges.end() && *at == cell.right) continue;
        changed = true;
        const auto index = static_cast<int>(at - level.edges.begin());
        if (first && index < table.columns()) {
            level.edges.insert(at, cell.right);
            continue;
        }
        if (table.columns() >= kMaxColumns || !affordable(table.rows())) break;
        const int column = at == level.edges.end() ? index : index + 1;
        if (column >= table.columns())
            table.appendColumns(1);
        else
            table.insertColumns(column, 1);
        level.edges.insert(at, cell.right);
    }
    if (static_cast<std::size_t>(level.row) >= level.rows.size())
        level.rows.resize(static_cast<std::size_t>(level.row) + 1);
    level.rows[static_cast<std::size_t>(level.row)] = std::move(cells);
    // The table's format is set again only when its columns change: each setting costs time
    // for every cell of the table.
    if (changed) setColumnWidths(level);
}

int Reader::columnOfCell(const TableLevel& level, std::size_t cell) const {
    const auto row = static_cast<std::size_t>(level.row);
    if (row >= level.rows.size() || cell >= level.rows[row].size())
        return cell == 0 ? 0 : level.column + 1;
    const int left = level.rows[row][cell].left;
    return static_cast<int>(std::upper_bound(level.edges.begin(), level.edges.end(), left) -
                            level.edges.begin());
}

// The cells that span more than one column, or are merged with their neighbours, become one.
void Reader::mergeCells(TableLevel& level) {
    QTextTable& table = *level.table;
    const auto columnOf = [&](int edge) {
        return static_cast<int>(std::lower_bound(level.edges.begin(), level.edges.end(), edge) -
                                level.edges.begin());
    };
    struct Merge {
        int first;
        int last;
        std::uint8_t merge;
    };
    std::vector<std::vector<Merge>> rows;
    const std::size_t count = std::min(level.rows.size(), static_cast<std::size_t>(table.rows()));
    for (std::size_t r = 0; r < count; ++r) {
        rows.emplace_back();
        for (const CellSpan& cell : level.rows[r]) {
            const int first = columnOf(cell.left + 1);
            const int last = std::max(first, columnOf(cell.right));
            if (last >= table.columns()) break;
            if ((cell.merge & kMergeInto) && !rows.back().empty() &&
                !(rows.back().back().merge & kMergeBelow))
                rows.back().back().last = last;
            else
                rows.back().push_back({first, last, cell.merge});
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const Merge& m : rows[r]) {
            if (m.merge & kMergeBelow) continue;
            std::size_t below = r + 1;
            if (m.merge & kMergeTop)
                while (below < rows.size() &&
                       std::any_of(rows[below].begin(), rows[below].end(), [&](const Merge& b) {
                           return b.first == m.first && b.last == m.last && (b.merge & kMergeBelow);
                       }))
                    ++below;
            const int height = static_cast<int>(below - r);
            if (height > 1 || m.last > m.first)
                table.mergeCells(static_cast<int>(r), m.first, height, m.last - m.first + 1);
        }
}

void Reader::setColumnWidths(TableLevel& level) {
    QTextTable& table = *level.table;
    QTextTableFormat format = table.format();
    QList<QTextLength> widths;
    int left = level.left;
    for (int edge : level.edges) {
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
        // A bullet level whose text holds a number's place, as TextEdit writes its levels, has
        // no bullet of its own in the text: word processors show a disc.
        constexpr int kBulletFormat = 23;
        if (n.format == kBulletFormat &&
            std::any_of(chars.begin(), chars.end(),
                        [](const LevelChar& c) { return c.byte && c.c < kMaxLevels; })) {
            text = QStringLiteral("\u2022");
            state.font = top().ch.font;
        } else {
            text = levelChars(chars, state.font, shown, &levels);
        }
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
    if (!text.isEmpty() && affordable(text.size())) m_listPieces.add(state, text);
}

void Reader::writeListText(bool generate) {
    m_listDone = true;
    const ParaState& para = top().para;
    const bool continuing = para.pn > 0 && m_prevNumbering == para.pn;
    m_prevNumbering = 0;
    if (para.list > 0 || para.pn > 0) makeListText(para, generate && !m_listTextSeen, continuing);
    m_capturing = false;
    for (const HeldText* held : {&m_listPieces, &m_heldBlanks})
        for (const auto& [state, text] : held->pieces) {
            if (!m_run.isEmpty() && !(state == m_runState)) flushRun();
            if (m_run.isEmpty()) m_runState = state;
            appendToRun(text);
        }
    m_listPieces.clear();
    m_heldBlanks.clear();
}

void Reader::endListParagraph() {
    if (!m_listDone) {
        if (!m_listPieces.empty() || !m_heldBlanks.empty() || top().para.list > 0 ||
            top().para.pn > 0) {
            if (m_blockPending) startPendingBlock();
            writeListText(false);
        } else {
            m_prevNumbering = 0;
        }
    }
    m_listDone = false;
    m_listTextSeen = false;
    m_listPieces.clear();
    m_heldBlanks.clear();
}

void Reader::finish() {
    flushBytes();
    QTextOption option = m_cursor.document()->defaultTextOption();
    option.setTabStopDistance(m_defaultTab / kTwipsPerPixel);
    m_cursor.document()->setDefaultTextOption(option);
    // List text waiting for its paragraph's text is text all the same: a source may end, or
    // go on without the paragraph's end, before that text comes. Blanks held for it are left
    // out: the text that follows them is not known, nor whether a bullet would go before them.
    m_heldBlanks.clear();
    if (!m_listDone && !m_listPieces.empty()) {
        m_capturing = false;
        placeInTables(top().para.depth());
        if (m_blockPending) startPendingBlock();
        writeListText(false);
    }
    flushRun();
    if (!m_tables.empty()) {
        while (!m_tables.empty())
            closeTable();
        return;
    }
    // A last paragraph without its paragraph mark keeps the format its text was written in.
    if (!m_blockPending) applyBlockFormat(m_blockPara, m_blockChar);
}

const Font* Reader::shownFont(int number) const {
    const auto isMapped = [](const Font& f) {
        return f.codepage == rtf::kSymbolFont || f.codepage == rtf::kWingdingsFont;
    };
    const auto font = m_fonts.find(number < 0 ? m_defaultFont : number);
    if (font == m_fonts.end()) return nullptr;
    if (!isMapped(font->second)) return &font->second;
    const auto body = m_fonts.find(m_defaultFont);
    return body != m_fonts.end() && !isMapped(body->second) ? &body->second : nullptr;
}

Reader::CachedFormat& Reader::cachedFormat(const CharState& state) {
    for (CachedFormat& known : m_formats)
        if (known.state == state) return known;
    QTextCharFormat f;
    if (const Font* font = shownFont(state.font); font && !font->families.isEmpty()) {
        f.setFontFamilies(font->families);
        f.setFontStyleHint(font->hint);
        f.setProperty(kFamiliesKeyProperty, font->familiesKey);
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
    // The paragraph's tab stops stand from the page's margin, the block's from the start of
    // its first line. A hanging first line also stops at the paragraph's indent, where its text
    // goes on after a bullet, unless a stop of the paragraph's own comes before it.
    QList<QTextOption::Tab> tabs;
    const int origin = state.left + std::min(state.first, 0);
    bool stopBeforeIndent = false;
    for (const auto& [at, kind] : m_tabStops[static_cast<std::size_t>(state.tabs)]) {
        if (at <= origin) continue;
        if (at < state.left) stopBeforeIndent = true;
        // A decimal stop lines its figures up on their decimal point.
        const auto type = static_cast<QTextOption::TabType>(kind);
        tabs << QTextOption::Tab((at - origin) / kTwipsPerPixel, type,
                                 type == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
    }
    if (state.first < 0 && !stopBeforeIndent)
        tabs << QTextOption::Tab((state.left - origin) / kTwipsPerPixel, QTextOption::LeftTab);
    std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab& x, const QTextOption::Tab& y) {
        return x.position < y.position;
    });
    tabs.erase(std::unique(tabs.begin(), tabs.end(),
                           [](const QTextOption::Tab& x, const QTextOption::Tab& y) {
                               return x.position == y.position;
                           }),
               tabs.end());
    if (!tabs.isEmpty()) f.setTabPositions(tabs);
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
