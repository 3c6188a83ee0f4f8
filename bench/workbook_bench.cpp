// SPDX-License-Identifier: GPL-3.0-or-later
// Workbook saving: writing a sheet the size of the longest ledger (99 years of saving and 99
// of withdrawing, month by month) with the workbook library, checking the file it made part
// by part, and the whole save as a command does it. The check's cost is read as its ratio to
// the write in one run.
#include "Workbook.h"
#include "WorkbookCheck.h"
#include "WorkbookFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace nestwise;

namespace {

WorkbookSheet longestLedgerSheet() {
    WorkbookSheet sheet;
    sheet.name = "Monthly ledger";
    sheet.rows.push_back({});
    for (const char* heading :
         {"period", "year", "month", "deposit", "interest", "tax", "withdrawal", "balance"})
        sheet.rows.back().push_back(WorkbookCell::textCell(heading));
    for (int m = 0; m < 2 * 99 * 12; ++m) {
        auto& row = sheet.rows.emplace_back();
        row.push_back(WorkbookCell::textCell(m < 99 * 12 ? "saving" : "retirement"));
        row.push_back(WorkbookCell::whole(1 + m / 12));
        row.push_back(WorkbookCell::whole(1 + m % 12));
        for (int v = 0; v < 5; ++v)
            row.push_back(WorkbookCell::money(1234.56 * (m + 1) / (v + 1)));
    }
    return sheet;
}

QByteArray written(const WorkbookSheet& sheet, const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("made.xlsx"));
    if (!writeWorkbook(path.toStdString(), sheet, dir.path().toStdString()).empty()) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Workbook_Write(benchmark::State& state) {
    const WorkbookSheet sheet = longestLedgerSheet();
    const QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(written(sheet, dir));
}
BENCHMARK(Workbook_Write)->Unit(benchmark::kMillisecond);

void Workbook_Check(benchmark::State& state) {
    const QTemporaryDir dir;
    const QByteArray bytes = written(longestLedgerSheet(), dir);
    if (!workbookFault(bytes).isEmpty()) state.SkipWithError("the workbook is not whole");
    for (auto _ : state)
        benchmark::DoNotOptimize(workbookFault(bytes));
}
BENCHMARK(Workbook_Check)->Unit(benchmark::kMillisecond);

void Workbook_Save(benchmark::State& state) {
    const WorkbookSheet sheet = longestLedgerSheet();
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.xlsx"));
    for (auto _ : state)
        if (saveWorkbookAtomically(path, sheet)) state.SkipWithError("the save failed");
}
BENCHMARK(Workbook_Save)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
