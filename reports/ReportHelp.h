// SPDX-License-Identifier: GPL-3.0-or-later
// Help context numbers of the report window, its list and its buttons: the topics of the same
// numbers in the help file's report section.
#pragma once

namespace nestwise::help {

inline constexpr int kWindow = 700;
inline constexpr int kPrint = 710;
inline constexpr int kSave = 720;
inline constexpr int kAppend = 730;
inline constexpr int kWithdrawalReport = 740;
inline constexpr int kSavingsReport = 750;
inline constexpr int kList = 760;

} // namespace nestwise::help
