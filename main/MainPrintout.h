// SPDX-License-Identifier: GPL-3.0-or-later
// The printout of the main screen: one page listing the estimates and the results as labelled
// lines, the label at column 1 and the value at column 26.
#pragma once

#include <QString>

#include <vector>

namespace nestwise {

class MainScreenFields;
class PrintSurface;
struct MainFileSite;

struct PrintoutLine {
    QString label;
    QString value;
    bool hasValue = false;
};

inline constexpr int kPrintoutValueColumn = 26;

// The 28 lines, with the values read from the main screen as it is now.
std::vector<PrintoutLine> mainPrintoutLines(const MainScreenFields& screen);

// A money entry as printed: a number typed in the box shows as money, an empty box as nothing,
// and any other text (the marker "Varied") unchanged.
QString printedAmount(const QString& boxText);

// Prints the lines on a surface and ends the document.
void printLines(PrintSurface& surface, const std::vector<PrintoutLine>& lines);

// The File menu's Print: the print dialog, the projections, then the page. A cancelled dialog
// or a failed check prints nothing.
void printMainScreen(const MainFileSite& main);

} // namespace nestwise
