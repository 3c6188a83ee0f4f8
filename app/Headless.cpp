// SPDX-License-Identifier: GPL-3.0-or-later
#include "Headless.h"

#include "EstimatesFile.h"
#include "FileErrors.h"
#include "LedgerExport.h"
#include "Projections.h"
#include "ReportLines.h"
#include "ReportOutput.h"
#include "WorkbookFile.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace nestwise {

// Turns an estimates file into a report, a ledger CSV or a ledger workbook, and gives the exit
// status as the return value. writeHeadless first has computeEstimatesFile load and compute a
// plan, then builds the chosen text and hands it to writeHeadlessOutput; a workbook is saved to
// its own path instead. Failures are told on `err` through writeHeadlessMessage, and a non-zero
// status ends the work there.
void writeHeadlessMessage(std::FILE* err, QString text) {
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    const QByteArray bytes = text.toUtf8() + '\n';
    // A message that cannot reach standard error has nowhere else to go; the exit status still
    // tells what happened.
    (void)std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err);
    (void)std::fflush(err);
}

// The plan is left as it was when the file cannot be read, but already holds the new estimates
// when the check fails. The error test has to come before std::get, which throws if the variant
// holds another type.
int computeEstimatesFile(const QString& path, std::FILE* err, ComputedPlan& plan) {
    auto read = readEstimatesFile(path);
    if (const FileError* error = std::get_if<FileError>(&read)) {
        writeHeadlessMessage(err, errorReport(*error));
        return kUnreadableFile;
    }
    applyEstimates(*plan.ps, plan.screen, std::get<Estimates>(read));
    if (!ComputeResults(*plan.ps, plan.screen)) {
        writeHeadlessMessage(err, QString::fromStdString(plan.ps->Prompt));
        return kCheckFailed;
    }
    return 0;
}

int writeHeadless(HeadlessOutput output, const QString& path, std::FILE* out, std::FILE* err,
                  const LedgerOutput& ledgerOutput) {
    ComputedPlan computed;
    if (const int status = computeEstimatesFile(path, err, computed)) return status;
    PlanState* ps = computed.ps.get();
    InMemoryScreen& screen = computed.screen;

    QByteArray text;
    switch (output) {
    case HeadlessOutput::SavingsReport:
        text = reportFileText(reportItems(BuildSavingsReport(*ps, savingsReportTexts(screen))));
        break;
    case HeadlessOutput::WithdrawalReport:
        text =
            reportFileText(reportItems(BuildWithdrawalReport(*ps, withdrawalReportTexts(screen))));
        break;
    case HeadlessOutput::Ledger: {
        MonthlyLedger ledger;
        std::string prompt;
        if (!RecordMonthlyLedger(*ps, screen, ledger, prompt, ledgerOutput.precision)) {
            writeHeadlessMessage(err, QString::fromStdString(prompt));
            return kCheckFailed;
        }
        // Returning from inside the case keeps `out` untouched when a workbook is asked for.
        if (!ledgerOutput.workbook.isEmpty()) {
            // A device or a pipe named on the command line is written into, as `>` would.
            if (const auto error = saveWorkbookAtomically(
                    ledgerOutput.workbook, ledgerWorkbook(ledger, ledgerOutput.precision),
                    NotAFile::WriteInto)) {
                writeHeadlessMessage(err, errorReport(*error));
                return kOutputFailed;
            }
            return 0;
        }
        const std::string csv = MonthlyLedgerCsv(ledger, ledgerOutput.precision);
        // The bytes are copied because `csv` ends with this block, while `text` is written after
        // the switch.
        text = QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
        break;
    }
    }
    return writeHeadlessOutput(
        out, err, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

int writeHeadlessOutput(std::FILE* out, std::FILE* err, std::string_view bytes) {
    // Output that stops short (a full disk, a reader gone) is a failure, not a report written:
    // the stream is checked once everything has been handed to it and flushed.
    errno = 0;
    // A short write takes its reason from errno, cleared just above so that an older error is not
    // reported. Empty output counts as written: 0 of 0 bytes.
    int error = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() ? 0 : errno;
    // Buffered bytes may fail only at the flush; an error already found is kept.
    if (std::fflush(out) != 0 && error == 0) error = errno;
    // ferror catches a failure that left errno at 0, which is then reported as EIO.
    if (error != 0 || std::ferror(out)) {
        writeHeadlessMessage(err,
                             QStringLiteral("Could not write the output: ") +
                                 QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO)));
        return kOutputFailed;
    }
    return 0;
}

} // namespace nestwise
