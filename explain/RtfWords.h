// SPDX-License-Identifier: GPL-3.0-or-later
// The control words the RTF reader acts on, by name: each name stands for what the reader
// does with it (a few, such as \emdash, for the one character they write). Words not in the
// table are skipped, as RTF asks of words a reader does not know.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace nestwise::rtf {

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
    CellMerge,   // how the next cell joins its neighbours (ch: the reader's merge bit)
    TabKind,     // the kind of the tab stop that follows (ch: its QTextOption::TabType)
    TabStop,     // \tx
    DefaultTab,  // \deftab
    PlainPart,   // \upr: text in two forms, of which the reader shows
    UnicodePart, // \ud, the Unicode one
    Char,        // a word that stands for one character
};

// How a cell of a row definition joins its neighbours (CellMerge's ch): the first of
// horizontally merged cells and those merged into it, the first of vertically merged cells and
// those below it.
inline constexpr std::uint8_t kMergeFirst = 1;
inline constexpr std::uint8_t kMergeInto = 2;
inline constexpr std::uint8_t kMergeTop = 4;
inline constexpr std::uint8_t kMergeBelow = 8;

struct WordInfo {
    Word word;
    char16_t ch = 0;
};

// The control words by name, built once; every control word in the source is looked up.
using WordTable = std::unordered_map<std::string_view, WordInfo>;

const WordTable& words();

} // namespace nestwise::rtf
