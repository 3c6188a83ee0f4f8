// SPDX-License-Identifier: GPL-3.0-or-later
// The chance values as a spreadsheet workbook: the same rows as their CSV, with every figure a
// number cell (amounts with the currency format), so that a spreadsheet in any language reads
// and sums them. Links no Qt.
#pragma once

#include "Chance.h"
#include "Workbook.h"

namespace nestwise::chance {

WorkbookSheet ChanceWorkbookSheet(const ChanceResult& result, const ChancePlan& plan,
                                  const ChanceOptions& options);

} // namespace nestwise::chance
