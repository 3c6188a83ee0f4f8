// SPDX-License-Identifier: GPL-3.0-or-later
// Reports without a window: the savings or withdrawal report, or the monthly ledger, of an
// estimates file, written to standard output. The file is read as File > Open reads it, both
// projections run as F2 runs them, and the report is the lines the report window shows, each
// ended by CR LF, exactly as Save to text file writes them; the ledger is the CSV file of
// File > Export Monthly Ledger, or its workbook. No window is made, so no display is needed.
#pragma once

#include "MainScreenFields.h"
#include "MonthlyLedger.h"
#include "PlanState.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>
#include <string_view>

namespace nestwise {

enum class HeadlessOutput { SavingsReport, WithdrawalReport, Ledger };

// Exit statuses: 0 written; 2 the file could not be read (the error report went to `err`);
// 3 a check failed (its message went to `err`); 4 `out` did not take the whole output (a full
// disk, a closed pipe: the reason went to `err`), or the workbook could not be written (the
// error report went to `err`). A message's line breaks (LF CR) are written
// as plain line feeds, and a line feed ends it.
inline constexpr int kUnreadableFile = 2;
inline constexpr int kCheckFailed = 3;
inline constexpr int kOutputFailed = 4;

// How the ledger is written: to the cent or exact, and as CSV on `out`, or as a workbook at
// the path given (which is used as it is: a device or a pipe is written into, never replaced).
struct LedgerOutput {
    LedgerPrecision precision = LedgerPrecision::Cents;
    QString workbook;
};

// Writes a message as the statuses above say: LF CR as a line feed, a line feed at its end.
void writeHeadlessMessage(std::FILE* err, QString text);

// Writes the whole output to `out` and flushes it: 0, or kOutputFailed with "Could not write
// the output: " and the reason on `err` when the stream did not take it all (a full disk, a
// reader gone). The one writer of every command's output.
int writeHeadlessOutput(std::FILE* out, std::FILE* err, std::string_view bytes);

// An estimates file taken in as File > Open takes it, with both projections run as F2 runs
// them, on a plan of its own.
struct ComputedPlan {
    static std::unique_ptr<PlanState> freshPlan() {
        auto ps = std::make_unique<PlanState>();
        InitPlanState(*ps);
        return ps;
    }
    std::unique_ptr<PlanState> ps = freshPlan();
    InMemoryScreen screen{*ps};
};

// Fills `plan` from the file and returns 0, or writes the error report or the check's message to
// `err` and returns kUnreadableFile or kCheckFailed.
int computeEstimatesFile(const QString& path, std::FILE* err, ComputedPlan& plan);

int writeHeadless(HeadlessOutput output, const QString& path, std::FILE* out, std::FILE* err,
                  const LedgerOutput& ledgerOutput = {});

} // namespace nestwise
