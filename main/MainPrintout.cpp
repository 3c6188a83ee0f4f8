// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainPrintout.h"
#include "EngineText.h"

#include "Format.h"
#include "MainScreenFields.h"
#include "MainSite.h"
#include "Parsers.h"
#include "Projections.h"
#include "Services.h"

namespace nestwise {

// Turns the main screen's boxes into a two-column printout. printMainScreen shows the print
// dialog, computes the results, and passes the lines from mainPrintoutLines to printLines.
// printedAmount reformats the balance and deposit as money, leaves an empty box empty, and returns
// text it cannot read as an amount unchanged.
QString printedAmount(const QString& boxText) {
    if (boxText.isEmpty()) return {};
    const std::string text = boxText.toStdString();
    const Parsed amount = readAmount(text);
    if (!amount.ok()) return boxText;
    return QString::fromStdString(formatNumber(amount.value, kMoney));
}

std::vector<PrintoutLine> mainPrintoutLines(const MainScreenFields& screen) {
    auto text = [&screen](Box b) { return qs(screen.text(b)); };
    // The sign is added whatever the box holds, so an empty box prints as a lone "%".
    auto percent = [&](Box b) { return text(b) + QLatin1Char('%'); };
    const QString type = qs(screen.selectedText(Combo::comType));
    // The savings type decides the tax rows by comparing its text with these two: the
    // pre-retirement rate shows only for the fully taxed type, and the retirement rate for every
    // type but the not taxed one. For a type that is neither, the first row reads N/A and the
    // second shows its rate.
    const QString fullyTaxed = qs(kFullyTaxed);
    const QString notTaxed = qs(kNotTaxed);
    const QString na = QStringLiteral("N/A");
    const QString blank = QStringLiteral(" ");
    auto title = [](const QString& t) { return PrintoutLine{t, {}, false}; };
    auto row = [](const char* label, const QString& value) {
        return PrintoutLine{QString::fromLatin1(label), value, true};
    };
    return {
        title(QStringLiteral("                             MAIN SCREEN")),
        title(blank),
        title(QStringLiteral("     ESTIMATES")),
        title(blank),
        row("Type of Savings", type),
        row("Current Balance", printedAmount(text(Box::txtBal))),
        row("Inflation Rate", percent(Box::txtInf)),
        title(blank),
        row("Deposits per Year", qs(screen.selectedText(Combo::comFreq))),
        row("Deposit Amount", printedAmount(text(Box::txtDep))),
        row("Yearly Deposit Increase", percent(Box::txtYDI)),
        title(blank),
        row("Years of Saving", text(Box::txtYrs)),
        row("Pre-retirement Int. Rate", percent(Box::txtInt)),
        row("Pre-retirement Tax Rate", type == fullyTaxed ? percent(Box::txtTax) : na),
        title(blank),
        row("Years of Withdrawing", text(Box::txtRYrs)),
        row("Retirement Int. Rate", percent(Box::txtRInt)),
        row("Retirement Tax Rate", type == notTaxed ? na : percent(Box::txtRTax)),
        title(blank),
        title(blank),
        title(QStringLiteral("     RESULTS")),
        title(blank),
        row("Balance for Retirement", text(Box::txtEndBal)),
        row("True Worth of Balance", text(Box::txtTrueWorth)),
        row("Fixed Monthly Withdrawal", text(Box::txtFxdWdr)),
        row("Var. 1st Year Withdrawal", text(Box::txtVarWdr)),
        row("Monthly Buying Power", text(Box::txtTrueWdr)),
    };
}

void printLines(PrintSurface& surface, const std::vector<PrintoutLine>& lines) {
    for (const PrintoutLine& line : lines) {
        // Headings and spacer lines have no value and take the whole line; hasValue decides this,
        // so a row with an empty value still goes through the column step.
        if (!line.hasValue) {
            surface.printLine(line.label);
            continue;
        }
        surface.printAndStay(line.label);
        surface.moveToColumn(kPrintoutValueColumn);
        surface.printLine(line.value);
    }
    // The document is ended once, after the last line, even when the list is empty.
    surface.endDocument();
}

void printMainScreen(const MainFileSite& main) {
    CommonDialog& dialog = main.fileDialog;
    preparePrintDialog(dialog);
    PrintSurface& printer = main.printer;
    // Cancelling leaves before anything is computed or printed.
    if (dialog.ShowPrinter(printer) == DialogResult::Cancelled) return;
    // The result rows are read from the screen's boxes, so the computation must succeed before the
    // lines are gathered.
    if (!ComputeResults(main.ps, main.screen)) return;
    printLines(printer, mainPrintoutLines(main.screen));
}

} // namespace nestwise
