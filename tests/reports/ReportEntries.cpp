// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportEntries.h"

#include "FileErrors.h"
#include "frmMain.h"

namespace nestwise::test {

namespace {

// For number 7 the text reads "<path>: error 7: <description>", so a failing case names its file.
std::string describe(const std::string& path, const FileError& failed) {
    return path + ": error " + std::to_string(failed.number) + ": " +
           failed.description.toStdString();
}

} // namespace

Estimates readCaseEstimates(const std::string& path, std::string& error) {
    auto read = readEstimatesFile(QString::fromStdString(path));
    if (const FileError* failed = std::get_if<FileError>(&read)) {
        // `error` is written only on failure and not cleared on success, so callers pass in an
        // empty string and test it afterwards.
        error = describe(path, *failed);
        return {};
    }
    return std::get<Estimates>(read);
}

void enter(const Estimates& estimates, PlanState& ps, InMemoryScreen& screen) {
    applyEstimates(ps, screen, estimates);
}

// The window's own plan state and screen go through the same applyEstimates as the in-memory ones.
void enter(const Estimates& estimates, frmMain& main) {
    applyEstimates(main.planState(), main.screen(), estimates);
}

} // namespace nestwise::test
