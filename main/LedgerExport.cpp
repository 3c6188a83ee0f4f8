// SPDX-License-Identifier: GPL-3.0-or-later
#include "LedgerExport.h"

#include "EngineText.h"
#include "MainSite.h"
#include "Projections.h"
#include "SaveChosenFile.h"
#include "Services.h"

namespace nestwise {

namespace {
// Builds a worksheet from a recorded monthly ledger and runs the export command that saves it.
// exportMonthlyLedger computes the results, records the months, then hands saveChosenSheet one
// callback for the CSV text and one for the workbook. ledgerWorkbook adds one sheet row per ledger
// row below the header, and its formulas depend on that to address other rows by their ledger
// index.
const QString kTitle = QStringLiteral("Select folder and enter name for your monthly ledger file.");

// Sheet rows are counted from 0 and the header is row 0, so ledger row r is sheet row r + 1.
std::string at(char column, std::size_t ledgerRow) {
    // The letter becomes a column index from 0: at('H', 4) asks for column 7 of sheet row 5, the
    // cell a spreadsheet calls H6.
    return cellName(ledgerRow + 1, static_cast<std::size_t>(column - 'A'));
}

} // namespace

WorkbookSheet ledgerWorkbook(const MonthlyLedger& ledger, LedgerPrecision precision) {
    const std::vector<LedgerRow> rows = MonthlyLedgerRows(ledger, precision);
    const bool inCents = precision == LedgerPrecision::Cents;
    // The amount as written: whole cents as dollars (the double nearest to them), or exact.
    auto amount = [inCents](const LedgerRow& row, int column) {
        return inCents ? static_cast<double>(row.cents[column]) / 100 : row.values[column];
    };
    WorkbookSheet sheet;
    sheet.name = "Monthly ledger";
    sheet.columnWidths = {12, 9, 7, 14, 14, 14, 14, 16};
    sheet.landscape = true;
    sheet.rows.reserve(rows.size() + 1);
    auto& header = sheet.rows.emplace_back();
    for (std::string_view heading : kLedgerHeadings)
        header.push_back(WorkbookCell::textCell(std::string(heading)));

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LedgerRow& row = rows[r];
        auto& cells = sheet.rows.emplace_back(8);
        cells[0] = WorkbookCell::textCell(std::string(row.period));
        switch (row.kind) {
        case LedgerRow::Kind::Month:
            cells[1] = WorkbookCell::whole(row.year);
            cells[2] = WorkbookCell::whole(row.month);
            for (int v = 0; v < 5; ++v)
                cells[3 + static_cast<std::size_t>(v)] = WorkbookCell::money(amount(row, v));
            break;
        case LedgerRow::Kind::Total: {
            cells[1] = WorkbookCell::textCell("total");
            for (int v = 0; v < 4; ++v) {
                const char column = static_cast<char>('D' + v);
                // A period without months has nothing to sum.
                cells[3 + static_cast<std::size_t>(v)] =
                    row.monthsFrom == row.monthsTo
                        ? WorkbookCell::money(amount(row, v))
                        : WorkbookCell::formula("=SUM(" + at(column, row.monthsFrom) + ":" +
                                                    at(column, row.monthsTo - 1) + ")",
                                                amount(row, v));
            }
            std::string balance = "=" + at('H', row.openingRow) + "+" + at('D', r) + "+" +
                                  at('E', r) + (row.taxFromBalance ? "-" + at('F', r) : "") + "-" +
                                  at('G', r);
            cells[7] = WorkbookCell::formula(std::move(balance), amount(row, 4));
            break;
        }
        case LedgerRow::Kind::Rest:
            cells[1] = WorkbookCell::textCell(std::string(ledgerRowLabel(row.kind, precision)));
            if (inCents) {
                // Against the exact totals, which the sheet does not hold.
                for (int v = 0; v < 5; ++v)
                    cells[3 + static_cast<std::size_t>(v)] = WorkbookCell::money(amount(row, v));
            } else {
                // The closing balance stands just above, the total two rows up.
                cells[7] = WorkbookCell::formula("=" + at('H', r - 1) + "-" + at('H', r - 2),
                                                 amount(row, 4));
            }
            break;
        default:
            cells[1] = WorkbookCell::textCell(std::string(ledgerRowLabel(row.kind, precision)));
            cells[7] = WorkbookCell::money(amount(row, 4));
            break;
        }
    }
    return sheet;
}

void exportMonthlyLedger(const MainFileSite& main) {
    if (!ComputeResults(main.ps, main.screen)) return;
    MonthlyLedger ledger;
    std::string prompt;
    // The results just computed stand; the months come from a run on a copy of the plan.
    if (!RecordMonthlyLedger(main.ps, main.screen, ledger, prompt)) {
        main.message(qs(prompt));
        return;
    }

    // Both callbacks refer to the local ledger, so they may run only before this function returns.
    saveChosenSheet(
        {main.fileDialog, main.ps, main.messages, &main.window}, {.title = kTitle},
        [&] { return MonthlyLedgerCsv(ledger); }, [&] { return ledgerWorkbook(ledger); });
}

} // namespace nestwise
