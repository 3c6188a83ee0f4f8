// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportEntries.h"

#include "FileErrors.h"

namespace nestwise::test {

namespace {

std::string describe(const std::string& path, const FileError& failed) {
    return path + ": error " + std::to_string(failed.number) + ": " +
           failed.description.toStdString();
}

} // namespace

Estimates readCaseEstimates(const std::string& path, std::string& error) {
    QByteArray bytes;
    if (const auto failed = readWholeFile(QString::fromStdString(path), bytes)) {
        error = describe(path, *failed);
        return {};
    }
    auto read = readEstimates(bytes);
    if (const FileError* failed = std::get_if<FileError>(&read)) {
        error = describe(path, *failed);
        return {};
    }
    return std::get<Estimates>(read);
}

void enter(const Estimates& estimates, PlanState& ps, InMemoryScreen& screen) {
    ps.DepVarList = estimates.lists[0];
    ps.YdiVarList = estimates.lists[1];
    ps.IntVarList = estimates.lists[2];
    ps.TaxVarList = estimates.lists[3];
    ps.InfVarList = estimates.lists[4];
    ps.CurBudget = estimates.curBudget;
    ps.RetBudget = estimates.retBudget;
    const auto type = static_cast<std::size_t>(planTypeIndexForCode(estimates.planTypeCode));
    screen.select(Combo::comType, kPlanTypes[type]);
    screen.select(Combo::comFreq, frequencyForCode(estimates.frequencyCode).toStdString());
    for (std::size_t i = 0; i < kEstimateEntryBoxes.size(); ++i)
        screen.setText(kEstimateEntryBoxes[i], estimates.entries[i].toStdString());
}

void enter(const Estimates& estimates, frmMain& main) {
    applyEstimates(main, estimates);
}

} // namespace nestwise::test
