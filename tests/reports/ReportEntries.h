// The estimates of a golden case, kept as a small text file beside its expected reports: one
// entry per line, "name=value", the value taken verbatim after the first "=" (blanks
// included). Names are the main screen's boxes (txtBal, ...), its lists (comType, comFreq), or
// a variance list cell (IntVarList.1). Empty lines and lines starting with "#" are skipped.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"

#include <string>
#include <utility>
#include <vector>

namespace nestwise {
class frmMain;
}

namespace nestwise::test {

struct ReportEntries {
    std::string comType = std::string(kTaxDeferred);
    std::string comFreq = "12";
    std::vector<std::pair<Box, std::string>> boxes;
    struct Cell {
        std::string list; // "DepVarList", "YdiVarList", "IntVarList", "TaxVarList", "InfVarList"
        int cell = 0;
        std::string item;
    };
    std::vector<Cell> cells;
};

// Reads an entries file; an unknown name or a bad cell number is an error, in `error`.
ReportEntries readReportEntries(const std::string& path, std::string& error);

// The plan-state list a cell name stands for, or nullptr.
VarianceList* varianceList(PlanState& ps, const std::string& name);

// Enters the estimates as a person would: the lists first, then the boxes in file order.
// The variance cells go straight into the plan state, as a variance form's Use leaves them.
void enter(const ReportEntries& entries, PlanState& ps, InMemoryScreen& screen);
void enter(const ReportEntries& entries, frmMain& main);

} // namespace nestwise::test
