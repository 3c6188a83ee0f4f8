// SPDX-License-Identifier: GPL-3.0-or-later
// The estimates file (".rpe"): 584 text lines holding everything a person entered: the plan
// type, the deposit frequency, the eleven entry texts, the five schedules and both budget
// worksheets. No results: they are computed again after reading.
//
// Reading and writing work on bytes in memory (or, for reading, on any device), so a round trip
// never touches the disk, and a file is read and checked completely before anything on the
// screen changes.
#pragma once

#include "FileErrors.h"
#include "MainScreenFields.h"
#include "PlanState.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <variant>

class QIODevice;

namespace nestwise {

inline constexpr int kEstimatesLines = 584;
// CurBudget(1) to CurBudget(38), then RetBudget(1) to RetBudget(38), from this line on.
inline constexpr int kFirstBudgetLine = 509;
// The most characters an entry box of the main screen holds (Qt's line-edit maximum); a file
// whose entry text is longer is refused rather than cut.
inline constexpr int kMaxEntryText = 32767;
// The most characters of a number field: a double in plain decimal notation, the smallest and
// the largest included.
inline constexpr int kMaxNumberField = 400;

// The contents of one estimates file.
struct Estimates {
    int planTypeCode = 1;  // 1 Tax Deferred (401k), 2 Not Taxed (Roth IRA), 3 Fully Taxed
    int frequencyCode = 3; // 1 "52", 2 "26", 3 "12", 4 "4", 5 "2", 6 "1", 0 none
    // txtBal, txtDep, txtYDI, txtYrs, txtInt, txtTax, txtInf, txtRInt, txtRTax, txtRYrs, txtTrueWdr
    std::array<QString, 11> entries;
    // DepVarList, YdiVarList, IntVarList, TaxVarList, InfVarList; cells 1..99 are used.
    std::array<VarianceList, 5> lists{};
    BudgetValues curBudget{};
    BudgetValues retBudget{};

    friend bool operator==(const Estimates&, const Estimates&) = default;
};

// The entries are those of kEntryBoxes, in that order.

int planTypeCode(const QString& planType);
int frequencyCode(const QString& frequency);
// The list item a code selects when read: any other plan type code is "Fully Taxed", any other
// frequency code "1".
int planTypeIndexForCode(double code);
QString frequencyForCode(double code);

// A number field: plain decimal notation, a period, no grouping, the shortest digits that read
// back to the same value. The value is finite.
QString numberField(double value);

// The 584 lines, each ended by CR LF, as UTF-8. A budget value that is not finite has no
// number the reader could take back, so the file is refused with an overflow error instead.
std::variant<QByteArray, FileError> writeEstimates(const Estimates& estimates);

// The most bytes line `line` (1 to 584) of an estimates file may hold, without its line end:
// the longest line of its kind that the writer makes.
int estimatesLineLimit(int line);

// Reads an estimates file a line at a time and stops after the last field; nothing after it
// is read. A file that ends early, a line longer than its limit, or a number field that holds
// no number gives the error and no estimates. Lines that are not valid UTF-8 are read as
// Windows-1252.
std::variant<Estimates, FileError> readEstimates(QIODevice& device);
std::variant<Estimates, FileError> readEstimates(const QByteArray& bytes);

// Opens the file (only a regular file: see openForReading) and reads it.
std::variant<Estimates, FileError> readEstimatesFile(const QString& path);

// What the main screen and the plan state hold now.
Estimates captureEstimates(const PlanState& ps, const MainScreenFields& screen);

// Puts read estimates on the main screen and into the plan state: the plan type (with its
// switch), the frequency, the entry texts (a switched-off tax box takes its text too), the
// schedules, the budgets; then empties the results and sets the flags of a fresh file.
void applyEstimates(PlanState& ps, MainScreenFields& screen, const Estimates& estimates);

} // namespace nestwise
