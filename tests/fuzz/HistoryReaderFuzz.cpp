// SPDX-License-Identifier: GPL-3.0-or-later
// The history file reader on any bytes: it either reads years that the trials can use (every
// rate within the largest the trials take, bonds too in a four-column file) or gives one short
// message that names the file; it never reads a refused file in part.
#include "FuzzSupport.h"
#include "History.h"

#include <cmath>
#include <string>

using namespace nestwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const chance::History h = chance::ReadHistory(text, "rates.csv");
    const std::string input = fuzz::shown(text.substr(0, 200));
    if (h.ok()) {
        FUZZ_CHECK(!h.years.empty(), input);
        for (const auto& y : h.years) {
            FUZZ_CHECK(std::isfinite(y.year) && std::isfinite(y.inflation), input);
            FUZZ_CHECK(std::isfinite(y.interest) && y.interest > -1, input);
            FUZZ_CHECK(y.inflation > -1, input);
            // A rate the trials could not compute with over a plan's years is refused.
            FUZZ_CHECK(y.interest <= chance::kLargestHistoryRate / 100, input);
            FUZZ_CHECK(y.inflation <= chance::kLargestHistoryRate / 100, input);
            // A four-column file's bonds are held to the same bounds; a three-column one has
            // none.
            FUZZ_CHECK(h.fourColumns ? std::isfinite(y.bonds) && y.bonds > -1 &&
                                           y.bonds <= chance::kLargestHistoryRate / 100
                                     : y.bonds == 0,
                       input);
        }
    } else {
        FUZZ_CHECK(h.years.empty(), input);
        FUZZ_CHECK(h.error.rfind("The history file \"rates.csv\"", 0) == 0, h.error);
        // A hostile cell is cut short, so the message stays readable in a message box.
        FUZZ_CHECK(h.error.size() < 200, h.error);
    }
    return 0;
}
