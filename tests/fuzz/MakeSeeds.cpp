// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed inputs of the fuzz targets: estimates files made by the program's own writer
// (whole, cut short, and spoilt the way a pasted line feed once spoilt them), and for the other
// targets the bytes that make each target build a chosen case. Run it as
//   build/tests/fuzz/fuzz_make_seeds tests/fuzz/corpus
// and commit what changes; the targets replay these files in ctest.
#include "EstimatesFile.h"
#include "FuzzSupport.h"

#include <QList>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace nestwise;
namespace fs = std::filesystem;

namespace {

fs::path root;

void put(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path folder = root / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
void put(const std::string& target, const std::string& name, const QByteArray& bytes) {
    put(target, name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The worked plan with schedules and both budgets filled.
Estimates workedPlan() {
    Estimates e;
    e.planTypeCode = 1;
    e.frequencyCode = 3;
    e.entries = {QStringLiteral("10000"), QStringLiteral("Varied"), QString(),
                 QStringLiteral("20"),    QStringLiteral("11"),     QString(),
                 QStringLiteral("3"),     QStringLiteral("7"),      QStringLiteral("30"),
                 QStringLiteral("25"),    QStringLiteral("$601.52")};
    for (int c = 1; c <= 20; ++c)
        e.lists[0][static_cast<std::size_t>(c)] = "         200.00  1";
    e.lists[2][1] = "            7.5  3";
    e.lists[4][1] = "              3  20";
    for (int n = 1; n <= kBudgetBoxes; ++n) {
        e.curBudget[static_cast<std::size_t>(n)] = n * 12.5;
        e.retBudget[static_cast<std::size_t>(n)] = n == 38 ? -250.75 : n * 0.01;
    }
    return e;
}

void estimatesSeeds() {
    put("estimates_reader", "empty-plan.rpe", std::get<QByteArray>(writeEstimates(Estimates{})));
    put("estimates_reader", "worked-plan.rpe", std::get<QByteArray>(writeEstimates(workedPlan())));
    Estimates roth = workedPlan();
    roth.planTypeCode = 2;
    roth.frequencyCode = 0;
    roth.entries[0] = QStringLiteral("$1,200.00");
    roth.entries[10] = QStringLiteral("\"Z\u00fcrich\" \u20ac5 \"");
    roth.lists[1][1] = "              4  10";
    put("estimates_reader", "roth-quotes-and-letters.rpe",
        std::get<QByteArray>(writeEstimates(roth)));

    QList<QByteArray> lines = std::get<QByteArray>(writeEstimates(workedPlan())).split('\n');
    put("estimates_reader", "cut-after-300-lines.rpe", lines.mid(0, 300).join('\n') + '\n');
    // A line feed inside a text field: every later field one line down, so line 509 holds a
    // text where a number belongs.
    QList<QByteArray> pasted = lines;
    pasted[2] = "\"100\n200\"\r";
    put("estimates_reader", "repro-line-feed-in-a-field.rpe", pasted.join('\n'));
    QList<QByteArray> eightBit = lines;
    eightBit[3] = "\"caf\xE9\"\r";
    eightBit[520] = "1e400\r";
    put("estimates_reader", "eight-bit-text-and-overflowing-budget.rpe", eightBit.join('\n'));
}

void roundTripSeeds() {
    // plan type, frequency, 11 entries (flag, then pieces), 5 lists, 2 budgets.
    auto plan = [](unsigned type, unsigned freq, unsigned piece, unsigned budget) {
        fuzz::FuzzInputWriter w;
        w.below(3, type);
        w.below(7, freq);
        for (int k = 0; k < 11; ++k) {
            w.flag(true);
            w.below(12, 3);
            for (unsigned p : {piece, 10u, (piece + k) % 22})
                w.below(22, p);
        }
        for (int k = 0; k < 5; ++k) {
            w.below(6, 1);
            w.below(99, static_cast<unsigned>(k * 7));
            w.below(12, 2);
            w.below(22, 6);
            w.below(22, 11);
        }
        for (int k = 0; k < 2; ++k) {
            w.below(8, 2);
            w.below(kBudgetBoxes, 0);
            w.below(4, 1);
            w.below(65536, 123456 % 65536);
            w.below(kBudgetBoxes, 37);
            w.below(4, 2);
            w.anyDouble(budget == 0 ? 0.1 + 0.2 : -1.7976931348623157e308);
        }
        return w.data();
    };
    put("estimates_roundtrip", "quotes", plan(0, 3, 0, 0));
    put("estimates_roundtrip", "line-feeds", plan(1, 0, 2, 1));
    put("estimates_roundtrip", "letters-beyond-ascii", plan(2, 6, 13, 0));
}

void parserSeeds() {
    const std::pair<const char*, std::string> texts[] = {
        {"amount", "$1,234.56"},
        {"period-placement", "12.345"},
        {"years-with-blank", " 5"},
        {"percent-fraction", "7.5"},
        {"percent-below-one", ".08"},
        {"overflow", "1e400"},
        {"long-mantissa", "1" + std::string(60, '0') + "e-70"},
        {"stray-continuation-byte", "12\x80"},
        {"letter-beyond-ascii", "1.5\xC3\xA9"},
        {"two-periods", "12.3."},
        {"minus", "-5"},
        {"exponent-d", " 2 d-2 "},
    };
    for (const auto& [name, text] : texts)
        put("parsers", name, text);
}

void formatSeeds() {
    auto value = [](unsigned pattern, double v) {
        fuzz::FuzzInputWriter w;
        w.below(4, 0);
        w.anyDouble(v);
        w.below(6, pattern);
        return w.data();
    };
    put("format", "money", value(0, 1234567.891));
    put("format", "half-cent", value(3, 1.005));
    put("format", "negative", value(1, -200));
    put("format", "largest", value(2, 1.7976931348623157e308));
    put("format", "years", value(5, 99.5));
    put("format", "budget", value(4, -0.005));
    fuzz::FuzzInputWriter half;
    half.below(4, 1);
    half.below(65536, 0);
    half.below(65536, 267);
    half.below(3, 1);
    half.flag(true);
    half.flag(false);
    half.below(6, 1);
    put("format", "next-to-half-cent", half.data());
    fuzz::FuzzInputWriter many;
    many.below(4, 3);
    many.anyDouble(2.5e-300);
    many.below(24, 4);
    for (auto [piece, count] : {std::pair{4u, 1u}, {0u, 0u}, {3u, 0u}, {1u, 450u}}) {
        many.below(8, piece);
        if (piece == 1) many.below(700, count - 1);
    }
    put("format", "repro-400-decimals", many.data());
}

void varianceSeeds() {
    auto check = [](unsigned which, std::string_view text) {
        fuzz::FuzzInputWriter w;
        w.below(4, which);
        w.rest(text);
        return w.data();
    };
    put("variance", "amount", check(0, "$1,250.00"));
    put("variance", "amount-trailing-period", check(0, "12."));
    put("variance", "repro-amount-stray-byte", check(0, "12\x80"));
    put("variance", "percent", check(1, "1.2.3"));
    put("variance", "percent-caution", check(1, ".5"));
    put("variance", "years", check(2, "05"));
    put("variance", "years-trailing-period", check(2, "10."));
    fuzz::FuzzInputWriter w;
    w.below(4, 3);
    w.below(5, 2); // interest
    w.below(12, 2);
    for (auto [value, years] : {std::pair{"7.5", 3u}, {"11", 17u}}) {
        w.below(16, static_cast<unsigned>(std::string_view(value).size()));
        for (char c : std::string_view(value))
            w.below(21, c == '.' ? 10u : static_cast<unsigned>(c - '0'));
        w.below(100, years);
        w.below(8, 1);
    }
    w.flag(false);
    w.below(100, 20);
    put("variance", "schedule", w.data());
}

void fileNameSeeds() {
    auto path = [](unsigned extension, std::string_view text) {
        fuzz::FuzzInputWriter w;
        w.below(4, extension);
        w.rest(text);
        return w.data();
    };
    put("file_names", "own-extension", path(0, "/home/a/plan.rpe"));
    put("file_names", "period-in-folder", path(1, "/home/a.b/c.d/plan.old.txt"));
    put("file_names", "repro-backslash-in-name", path(0, "/home/a/plan.v2\\draft"));
    put("file_names", "bare-name", path(2, "plan"));
    put("file_names", "letters-beyond-ascii",
        path(3, "/tmp/Z\xC3\xBCrich.x/r\xC3\xA9sum\xC3\xA9.v1"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds <corpus folder>\n";
        return 2;
    }
    root = argv[1];
    estimatesSeeds();
    roundTripSeeds();
    parserSeeds();
    formatSeeds();
    varianceSeeds();
    fileNameSeeds();
    return 0;
}
