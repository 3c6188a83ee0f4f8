// SPDX-License-Identifier: GPL-3.0-or-later
// Reports without a window: the savings or withdrawal report, or the monthly ledger, of an
// estimates file, written to standard output. The file is read as File > Open reads it, both
// projections run as F2 runs them, and the report is the lines the report window shows, each
// ended by CR LF, exactly as Save to text file writes them; the ledger is the CSV file of
// File > Export Monthly Ledger, or its workbook. No window is made, so no display is needed.
#pragma once

#include "MonthlyLedger.h"

#include <QString>

#include <cstdio>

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
// the path given (which is used as it is).
struct LedgerOutput {
    LedgerPrecision precision = LedgerPrecision::Cents;
    QString workbook;
};

int writeHeadless(HeadlessOutput output, const QString& path, std::FILE* out, std::FILE* err,
                  const LedgerOutput& ledgerOutput = {});

} // namespace nestwise
