// SPDX-License-Identifier: GPL-3.0-or-later
// The printout of a budget worksheet: a title, the income rows and their total, the expense
// rows and their total, and the result, 50 lines in the printer's own font. Each row is a
// caption and, from column 20, the text of its box exactly as the box shows it.
#pragma once

#include "BudgetSheet.h"

#include <QString>

#include <array>

namespace nestwise {

class PrintSurface;

// The column where a row's box text starts; every caption is shorter, so the text always
// stays on the caption's line.
inline constexpr int kBudgetValueColumn = 20;

// One line of the printout: a title or heading, a line holding one blank, an empty line, or a
// row (a caption and the text of box `box`).
struct BudgetPrintLine {
    enum Kind { Heading, Blank, Empty, Row } kind;
    std::string_view caption;
    int box = 0;
};

// The 50 lines in print order.
std::array<BudgetPrintLine, 50> budgetPrintLines(BudgetKind kind);

// Prints the 50 lines onto the surface and ends the document. `boxTexts[n]` is the text box n
// shows (index 0 unused).
void printBudget(PrintSurface& surface, BudgetKind kind,
                 const std::array<QString, kBudgetBoxes + 1>& boxTexts);

} // namespace nestwise
