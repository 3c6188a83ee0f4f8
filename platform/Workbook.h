// SPDX-License-Identifier: GPL-3.0-or-later
// A spreadsheet workbook of one sheet, for the values the program hands to other programs (the
// monthly ledger, a graph's values). Amounts go in as numbers with a currency format, so a
// spreadsheet in any language reads and sums them; totals can go in as formulas with the value
// the program computed cached beside them, so the file shows the figures even where nothing
// recalculates. The header row stays in view while the rows scroll, and prints at the top of
// every page; the columns print on one page's width, however many pages the rows take.
//
// No Qt here: the sheet is plain data, and the writer takes a path because the workbook
// library writes to one. The program's atomic save sits on top (WorkbookFile.h).
#pragma once

#include <string>
#include <vector>

namespace nestwise {

struct WorkbookCell {
    enum class Kind { Empty, Text, Whole, Money, MoneyFormula };
    Kind kind = Kind::Empty;
    std::string text; // the text, or the formula ("=SUM(D2:D13)")
    double value = 0; // the number, or the formula's value as the program computed it

    static WorkbookCell textCell(std::string text) { return {Kind::Text, std::move(text), 0}; }
    static WorkbookCell whole(double value) { return {Kind::Whole, {}, value}; }
    static WorkbookCell money(double value) { return {Kind::Money, {}, value}; }
    static WorkbookCell formula(std::string formula, double value) {
        return {Kind::MoneyFormula, std::move(formula), value};
    }
};

struct WorkbookSheet {
    std::string name;
    // Row 0 is the header: its texts are bold and it is frozen.
    std::vector<std::vector<WorkbookCell>> rows;
    std::vector<double> columnWidths; // in characters; columns beyond keep the default
    bool landscape = false;           // printed across the page, for many columns
};

// The spreadsheet name of a cell, row and column counted from 0: (1, 3) is "D2".
std::string cellName(std::size_t row, std::size_t column);

// The currency format of money cells: dollars and cents, digits grouped, a minus sign before
// the dollar sign as the program shows money.
inline constexpr char kWorkbookMoneyFormat[] = "$#,##0.00;-$#,##0.00";

// Writes the workbook to path. `tempFolder` holds the library's working files. Empty on
// success, otherwise the library's description of what failed; then `systemError`, when
// given, holds the system's error (errno) met while the file was written, or 0. Success only
// means the library noticed nothing: see WorkbookCheck.h.
std::string writeWorkbook(const std::string& path, const WorkbookSheet& sheet,
                          const std::string& tempFolder, int* systemError = nullptr);

} // namespace nestwise
