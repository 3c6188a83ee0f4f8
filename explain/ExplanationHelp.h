// SPDX-License-Identifier: GPL-3.0-or-later
// Help context numbers of the explanation window, its document and its buttons: the topics of
// the same numbers in the help file's explanation section.
#pragma once

namespace nestwise::explainhelp {

inline constexpr int kWindow = 650;
inline constexpr int kSave = 651;
inline constexpr int kPrint = 652;
inline constexpr int kDocument = 653;

} // namespace nestwise::explainhelp
