// SPDX-License-Identifier: GPL-3.0-or-later
// The number readings and the three entry parsers against an independent reading of their
// steps, on any text: the same value, the same message, the same effect on Prompt.
#include "FuzzSupport.h"
#include "Models.h"
#include "Parsers.h"

#include <cmath>
#include <string>

using namespace nestwise;

namespace {

std::string verdictText(double value, std::string_view message) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return std::string(buf) + " / \"" + std::string(message) + "\"";
}

void expectVerdict(const char* what, std::string_view text, const Parsed& got,
                   const model::Verdict& want, bool exactMessage) {
    const std::string detail = std::string(what) + " of " + fuzz::shown(text) + ": got " +
                               verdictText(got.value, got.message) + ", want " +
                               verdictText(want.value, want.message);
    if (exactMessage) {
        FUZZ_CHECK(got.message == want.message, detail);
        FUZZ_CHECK(got.value == want.value, detail);
    } else {
        // Text that is not valid UTF-8 never comes from a box; it must still be refused where
        // the reading refuses it, and never accepted with another value.
        FUZZ_CHECK(got.ok() == want.message.empty(), detail);
        if (got.ok()) FUZZ_CHECK(got.value == want.value, detail);
    }
    FUZZ_CHECK(got.ok() || got.value == 0, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool valid = true;
    const auto chars = model::characters(text, &valid);

    const double leading = LeadingNumber(text);
    const double wantLeading = model::leadingNumber(text);
    FUZZ_CHECK(leading == wantLeading, "LeadingNumber of " + fuzz::shown(text) + ": got " +
                                           verdictText(leading, "") + ", want " +
                                           verdictText(wantLeading, ""));
    FUZZ_CHECK(IsNumberText(text) == model::isNumberText(text),
               "IsNumberText of " + fuzz::shown(text));

    expectVerdict("readYears", text, readYears(text), model::years(text), true);
    expectVerdict("readPercent", text, readPercent(text), model::percent(text), true);
    expectVerdict("readAmount", text, readAmount(text), model::amount(text), valid);

    // Prompt: ParseYears sets it only on a refusal; the other two clear it first.
    const std::string earlier = "earlier";
    std::string prompt = earlier;
    ParseYears(text, prompt);
    const Parsed y = readYears(text);
    FUZZ_CHECK(prompt == (y.ok() ? earlier : std::string(y.message)), fuzz::shown(text));
    prompt = earlier;
    ParsePercent(text, prompt);
    FUZZ_CHECK(prompt == readPercent(text).message, fuzz::shown(text));
    prompt = earlier;
    ParseAmount(text, prompt);
    FUZZ_CHECK(prompt == readAmount(text).message, fuzz::shown(text));

    // Characters from either end, counted as a person sees them.
    if (valid) {
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{15},
                                  chars.size(), chars.size() + 1}) {
            FUZZ_CHECK(firstChars(text, count) == model::firstChars(text, count),
                       "firstChars " + std::to_string(count) + " of " + fuzz::shown(text));
            FUZZ_CHECK(lastChars(text, count) == model::lastChars(text, count),
                       "lastChars " + std::to_string(count) + " of " + fuzz::shown(text));
        }
    }
    return 0;
}
