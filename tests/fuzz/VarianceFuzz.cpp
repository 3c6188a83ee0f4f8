// SPDX-License-Identifier: GPL-3.0-or-later
// The variance forms' rules without a window: the three box checks against an independent
// reading of their steps, the step format read back by the savings projection, the expansion
// of a schedule into years, and the passage of steps between a form's list and the plan state.
#include "FuzzSupport.h"
#include "Models.h"
#include "Projections.h"
#include "VarianceSchedule.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace nestwise;

namespace {

// These messages are spelled out here and compared in full, so a change of wording in the checks
// fails here until both sides agree.
const std::string kTooLarge = "Deposit amount is too large";
const std::string kAmountNotNumeric = "Amount is not numeric.";
const std::string kPercentNotNumeric = "Percentage is not numeric.";

// Texts mostly made of what the boxes hold, now and then with a character beyond ASCII.
std::string boxText(fuzz::FuzzInput& in) {
    // Each piece is one whole character of one to four bytes, so the text is always valid UTF-8,
    // while its byte and character counts can differ.
    static constexpr std::string_view kPieces[] = {"0",
                                                   "1",
                                                   "2",
                                                   "3",
                                                   "4",
                                                   "5",
                                                   "6",
                                                   "7",
                                                   "8",
                                                   "9",
                                                   ".",
                                                   ",",
                                                   "$",
                                                   " ",
                                                   "-",
                                                   "e",
                                                   "\xC3\xA9",
                                                   "\xE2\x82\xAC",
                                                   "\xF0\x9F\x98\x80",
                                                   "x",
                                                   "\t"};
    std::string t;
    for (unsigned k = in.below(16); k > 0; --k)
        t += kPieces[in.below(std::size(kPieces))];
    return t;
}

// Works out the expected message and value from the text alone, compares both with the check's
// answer, then sends a passing value through a step and the expansion to see that no digit is lost
// on the way.
void checkAmount(const std::string& text) {
    const BoxCheck got = checkVarianceAmount(text);
    const std::string detail = "amount check of " + fuzz::shown(text) + ": \"" +
                               std::string(got.message) + "\", " + fuzz::shown(got.valueText);
    FUZZ_CHECK(!got.caution, detail);
    // Beyond ASCII only the refusal and the empty value are required; the wording is left open.
    if (!model::isAscii(text)) {
        FUZZ_CHECK(!got.ok() && got.valueText.empty(), detail);
        return;
    }
    std::string message, value;
    // The limit counts the text as typed, with dollar sign, commas and period: $100,000.00 has
    // exactly 11 characters and passes as 100000.00. Bytes are characters here, since only ASCII
    // gets this far.
    if (text.size() > 11) {
        message = kTooLarge;
    } else {
        // Only one leading dollar sign is dropped; a second one meets the loop and is not numeric.
        const std::string rest = !text.empty() && text[0] == '$' ? text.substr(1) : text;
        // The loop stops at the first message, so the leftmost fault decides. A period is kept
        // with two characters after it (1.50), dropped at the very end (5. gives 5) and refused
        // elsewhere (1.5). Those two characters may include a comma, so "1.5," gives 1.5.
        for (std::size_t k = 0; k < rest.size() && message.empty(); ++k) {
            const char c = rest[k];
            const std::size_t after = rest.size() - k - 1;
            if (c == ',') continue;
            if (model::isDigit(c))
                value.push_back(c);
            else if (c == '.' && after == 2)
                value.push_back(c);
            else if (c == '.' && after != 0)
                message = model::kPeriod;
            else if (c != '.')
                message = kAmountNotNumeric;
        }
        if (!message.empty()) value.clear();
    }
    FUZZ_CHECK(got.message == message && got.valueText == value, detail);
    // A passing amount makes a step whose value field the projection reads back as the amount.
    if (got.ok()) {
        const auto item = VarianceItem(got.valueText, "1");
        FUZZ_CHECK(item.has_value() && item->size() == 18, detail);
        VarianceList list{};
        // Steps start at cell 1; cell 0 stays empty.
        list[1] = *item;
        YearTable table{};
        // The Deposit schedule takes the value unconverted, so the table can be compared with the
        // typed amount exactly. One step of one year for one year of saving must be Exact.
        FUZZ_CHECK(ExpandVarianceList(list, Schedule::Deposit, 1, table) == CoverResult::Exact,
                   detail);
        FUZZ_CHECK(table[1] == model::leadingNumber(got.valueText), detail);
    }
}

// The caller supplies the message for an overlong text, so the expected one is the same words
// passed in below. A passing text comes back unchanged, and several periods are no reason to
// refuse it.
void checkPercent(const std::string& text) {
    const BoxCheck got = checkVariancePercent(text, "too large");
    const std::string detail = "percent check of " + fuzz::shown(text);
    bool valid = true;
    // The limit of nine is in characters, not bytes, so a text with accents is measured by what
    // the box shows.
    const std::size_t chars = model::characters(text, &valid).size();
    if (!valid) {
        FUZZ_CHECK(!got.ok(), detail);
        return;
    }
    std::string message;
    if (chars > 9) {
        message = "too large";
    } else {
        for (char c : text)
            if (!model::isDigit(c) && c != '.') message = kPercentNotNumeric;
    }
    FUZZ_CHECK(got.message == message, detail + ": \"" + std::string(got.message) + "\"");
    FUZZ_CHECK(got.valueText == (message.empty() ? text : std::string()), detail);
    // A caution goes with a passing text and does not refuse it: 0.5 passes with one, 5 passes
    // without, and an empty box gets none.
    FUZZ_CHECK(got.caution == (message.empty() && !text.empty() && model::leadingNumber(text) < 1),
               detail);
}

void checkYears(const std::string& text) {
    const BoxCheck got = checkVarianceYears(text);
    const std::string detail =
        "years check of " + fuzz::shown(text) + ": \"" + std::string(got.message) + "\"";
    bool valid = true;
    model::characters(text, &valid);
    if (!valid) return; // a box holds valid text; this one only must not crash the check
    const model::Verdict years = model::years(text);
    // A message from the years rule stands; only a text that it accepts goes on to the
    // two-character test. Of 123 a step would keep 23, another number.
    std::string message = years.message;
    // A step reads its years from its last two characters: they must say the same number.
    if (message.empty() && !text.empty() &&
        model::leadingNumber(model::lastChars(text, 2)) != years.value)
        message = model::kYears;
    FUZZ_CHECK(got.message == message, detail);
    if (got.ok() && !text.empty() && years.value >= 1) {
        const auto item = VarianceItem("5", text);
        FUZZ_CHECK(item.has_value(), detail);
        VarianceList list{};
        list[1] = *item;
        YearTable table{};
        // The cast drops a fraction, as the floor in checkExpansion does, so the single step
        // covers exactly n years.
        const int n = static_cast<int>(years.value);
        FUZZ_CHECK(ExpandVarianceList(list, Schedule::Interest, n, table) == CoverResult::Exact,
                   detail);
    }
}

// A schedule of steps as the forms store them, expanded for a number of years of saving.
void checkExpansion(fuzz::FuzzInput& in) {
    const auto schedule = static_cast<Schedule>(in.below(5));
    std::vector<std::string> items;
    // Filled together with items, so steps[c - 1] always describes the step stored in cell c.
    std::vector<std::pair<double, int>> steps; // as the reading sees them
    for (unsigned k = in.below(12); k > 0; --k) {
        std::string value = boxText(in);
        std::string years = std::to_string(in.below(100));
        if (in.below(8) == 0) years = boxText(in); // now and then anything
        const auto item = VarianceItem(value, years);
        const bool fits = model::characters(value).size() <= 15;
        FUZZ_CHECK(item.has_value() == fits, "step of " + fuzz::shown(value));
        // An empty step is left out of both lists, because an empty cell would end the schedule
        // before the steps after it.
        if (!item || item->empty()) continue;
        items.push_back(*item);
        // Both numbers are read from the finished step, not from the texts it was made of, because
        // the step is all the expansion gets to see.
        const double v = model::leadingNumber(model::firstChars(*item, 15));
        const double y = model::leadingNumber(model::lastChars(*item, 2));
        // Anything not at least 1, not a number included, counts as no years: a step ending in .5
        // fills none. The cap keeps the cast within int.
        steps.emplace_back(v, y >= 1 ? static_cast<int>(std::floor(std::min(y, 1000.0))) : 0);
    }
    VarianceList list{};
    storeVarianceItems(list, items);
    for (std::size_t c = 1; c < list.size(); ++c)
        FUZZ_CHECK(list[c] == (c <= items.size() && c <= 99 ? items[c - 1] : std::string()),
                   "stored cell " + std::to_string(c));
    FUZZ_CHECK(list[0].empty(), "cell 0");
    const std::size_t loadLength = in.flag() ? 15 : 8;
    std::vector<std::string> loaded;
    // Loading stops at the first cell with no more than loadLength characters, even if longer ones
    // follow.
    for (std::size_t c = 1; c <= 99 && model::characters(list[c]).size() > loadLength; ++c)
        loaded.push_back(list[c]);
    FUZZ_CHECK(loadVarianceItems(list, loadLength) == loaded, "loaded steps");

    const int years = static_cast<int>(in.below(100));
    YearTable table{};
    for (double& cell : table)
        cell = -7; // untouched cells keep it
    const CoverResult got = ExpandVarianceList(list, schedule, years, table);
    YearTable want{};
    for (double& cell : want)
        cell = -7;
    int next = 1;
    CoverResult result = CoverResult::Exact;
    bool done = false;
    // An empty cell ends the schedule; every step fills its years in turn.
    for (std::size_t c = 1; c <= 99 && !done && !list[c].empty(); ++c) {
        const auto [v, count] = steps[c - 1];
        // A value of 4 becomes 4 for Deposit, 0.96 for Inflation and 0.04 for the other schedules.
        const double converted = schedule == Schedule::Deposit     ? v
                                 : schedule == Schedule::Inflation ? 1 - v / 100
                                                                   : v / 100;
        for (int k = 0; k < count && !done; ++k) {
            // TooLong shows only when a step needs a year past the last, and the years already
            // filled stay. For 5 years, steps of 3 and 4 fill 1 to 5 and stop at the sixth.
            if (next > years) {
                result = CoverResult::TooLong;
                done = true;
            } else {
                want[static_cast<std::size_t>(next++)] = converted;
            }
        }
    }
    // next - 1 is the number of years filled: one step of 3 for 5 years leaves next at 4, so it is
    // TooShort. No steps for 0 years is Exact.
    if (!done) result = next - 1 == years ? CoverResult::Exact : CoverResult::TooShort;
    FUZZ_CHECK(got == result, "cover of " + std::to_string(items.size()) + " steps for " +
                                  std::to_string(years) + " years");
    // The whole table is compared, so a write to cell 0 or past the filled years shows as a lost
    // -7. Two NaN cells count as equal, which == alone would deny.
    for (std::size_t c = 0; c < table.size(); ++c)
        FUZZ_CHECK(table[c] == want[c] || (std::isnan(table[c]) && std::isnan(want[c])),
                   "year " + std::to_string(c));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    // The first choice taken from the input picks the check, so reordering or adding cases changes
    // what saved inputs exercise.
    switch (in.below(4)) {
    case 0:
        checkAmount(in.rest());
        break;
    case 1:
        checkPercent(in.rest());
        break;
    case 2:
        checkYears(in.rest());
        break;
    default:
        checkExpansion(in);
        break;
    }
    return 0;
}
