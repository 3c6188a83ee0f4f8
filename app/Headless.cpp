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

namespace {

void writeMessage(std::FILE* err, QString text) {
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err);
    std::fflush(err);
}

} // namespace

int writeHeadless(HeadlessOutput output, const QString& path, std::FILE* out, std::FILE* err,
                  const LedgerOutput& ledgerOutput) {
    auto read = readEstimatesFile(path);
    if (const FileError* error = std::get_if<FileError>(&read)) {
        writeMessage(err, errorReport(*error));
        return kUnreadableFile;
    }

    auto ps = std::make_unique<PlanState>();
    InitPlanState(*ps);
    InMemoryScreen screen(*ps);
    applyEstimates(*ps, screen, std::get<Estimates>(read));
    if (!ComputeResults(*ps, screen)) {
        writeMessage(err, QString::fromStdString(ps->Prompt));
        return kCheckFailed;
    }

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
        if (!RecordMonthlyLedger(*ps, screen, ledger, prompt)) {
            writeMessage(err, QString::fromStdString(prompt));
            return kCheckFailed;
        }
        if (!ledgerOutput.workbook.isEmpty()) {
            if (const auto error = saveWorkbookAtomically(
                    ledgerOutput.workbook, ledgerWorkbook(ledger, ledgerOutput.precision))) {
                writeMessage(err, errorReport(*error));
                return kOutputFailed;
            }
            return 0;
        }
        const std::string csv = MonthlyLedgerCsv(ledger, ledgerOutput.precision);
        text = QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
        break;
    }
    }
    // Output that stops short (a full disk, a reader gone) is a failure, not a report written:
    // the stream is checked once everything has been handed to it and flushed.
    errno = 0;
    const auto size = static_cast<std::size_t>(text.size());
    int error = std::fwrite(text.constData(), 1, size, out) == size ? 0 : errno;
    if (std::fflush(out) != 0 && error == 0) error = errno;
    if (error != 0 || std::ferror(out)) {
        writeMessage(err, QStringLiteral("Could not write the output: ") +
                              QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO)));
        return kOutputFailed;
    }
    return 0;
}

} // namespace nestwise
