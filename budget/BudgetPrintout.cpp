// SPDX-License-Identifier: GPL-3.0-or-later
#include "BudgetPrintout.h"
#include "EngineText.h"

#include "Services.h"

namespace nestwise {

// The count is fixed by the calls below: 4 lines down to the first row, 7 income rows, 4 around
// the income total, 2 for the expense heading, 28 expense rows, 4 around the expense total and 1
// result, 50 in all. The captions are views into the static designs and literals, so they stay
// valid after the return.
std::array<BudgetPrintLine, 50> budgetPrintLines(BudgetKind kind) {
    const BudgetDesign& d = budgetDesign(kind);
    std::array<BudgetPrintLine, 50> lines{};
    std::size_t at = 0;
    // Nothing checks `at` against the array's end: a line added below needs a larger size here, in
    // the header and in the return type.
    auto add = [&](BudgetPrintLine::Kind k, std::string_view caption = {}, int box = 0) {
        lines[at++] = {k, caption, box};
    };
    add(BudgetPrintLine::Heading, d.reportTitle);
    add(BudgetPrintLine::Blank);
    add(BudgetPrintLine::Heading, "MONTHLY INCOME:");
    add(BudgetPrintLine::Empty);
    for (int n = 1; n <= 7; ++n)
        add(BudgetPrintLine::Row, d.boxCaptions[n], n);
    add(BudgetPrintLine::Empty);
    add(BudgetPrintLine::Row, "TOTAL INCOME", kIncomeTotalBox);
    add(BudgetPrintLine::Empty);
    add(BudgetPrintLine::Empty);
    add(BudgetPrintLine::Heading, "MONTHLY EXPENSES:");
    add(BudgetPrintLine::Empty);
    for (int n = 9; n <= 36; ++n)
        add(BudgetPrintLine::Row, d.boxCaptions[n], n);
    add(BudgetPrintLine::Empty);
    add(BudgetPrintLine::Row, "TOTAL EXPENSES", kExpenseTotalBox);
    add(BudgetPrintLine::Empty);
    add(BudgetPrintLine::Empty);
    add(BudgetPrintLine::Row, d.resultRowCaption, kResultBox);
    return lines;
}

void printBudget(PrintSurface& surface, BudgetKind kind,
                 const std::array<QString, kBudgetBoxes + 1>& boxTexts) {
    for (const BudgetPrintLine& line : budgetPrintLines(kind)) {
        const QString caption = qs(line.caption);
        switch (line.kind) {
        case BudgetPrintLine::Heading:
            surface.printLine(caption);
            break;
        case BudgetPrintLine::Blank:
            surface.printLine(QStringLiteral(" "));
            break;
        case BudgetPrintLine::Empty:
            surface.emptyLine();
            break;
        case BudgetPrintLine::Row:
            // The caption leaves the line open, so that the box text can follow at the value
            // column and close it.
            surface.printAndStay(caption);
            surface.moveToColumn(kBudgetValueColumn);
            surface.printLine(boxTexts[static_cast<std::size_t>(line.box)]);
            break;
        }
    }
    surface.endDocument();
}

} // namespace nestwise
