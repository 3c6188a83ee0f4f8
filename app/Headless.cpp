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
    QByteArray bytes;
    if (const auto error = readWholeFile(path, bytes)) {
        writeMessage(err, errorReport(*error));
        return kUnreadableFile;
    }
    auto read = readEstimates(bytes);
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
                return kWriteFailed;
            }
            return 0;
        }
        const std::string csv = MonthlyLedgerCsv(ledger, ledgerOutput.precision);
        text = QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
        break;
    }
    }
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out);
    std::fflush(out);
    return 0;
}

} // namespace nestwise
