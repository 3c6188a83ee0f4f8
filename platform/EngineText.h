// SPDX-License-Identifier: GPL-3.0-or-later
// The one conversion between the engine's texts (UTF-8 in std::string) and Qt's strings. Every
// window, printout and test turns engine texts into Qt strings here, and nowhere else.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace nestwise {

// A UTF-8 text of the engine as a Qt string.
inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace nestwise
