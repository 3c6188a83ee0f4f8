// SPDX-License-Identifier: GPL-3.0-or-later
#include "LedgerExport.h"

#include "EngineText.h"
#include "FileCommands.h"
#include "FileErrors.h"
#include "FileNames.h"
#include "MonthlyLedger.h"
#include "frmMain.h"

namespace nestwise {

namespace {
const QString kTitle = QStringLiteral("Select folder and enter name for your monthly ledger file.");
const QString kFilter = QStringLiteral("CSV files|*.csv");
} // namespace

void exportMonthlyLedger(frmMain& main) {
    if (!main.computeResults()) return;
    PlanState& ps = main.planState();
    MonthlyLedger ledger;
    std::string prompt;
    // The results just computed stand; the months come from a run on a copy of the plan.
    if (!RecordMonthlyLedger(ps, main.screen(), ledger, prompt)) {
        main.message(qs(prompt));
        return;
    }

    CommonDialog& dialog = main.fileDialog();
    dialog.CancelError = true;
    dialog.DialogTitle = kTitle;
    dialog.Filter = kFilter;
    if (dialog.ShowSave() == DialogResult::Cancelled) return;
    if (dialog.FileName.isEmpty()) {
        main.message(QString::fromLatin1(kNoFileName));
        return;
    }
    const QString path = chosenFileName(dialog.FileName, QStringLiteral(".csv"));
    const std::string csv = MonthlyLedgerCsv(ledger);
    ps.Prompt.clear();
    if (const auto error =
            saveFileAtomically(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size()))))
        reportFileError(ps, main.services().messages, &main, *error);
}

} // namespace nestwise
