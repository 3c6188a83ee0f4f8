// SPDX-License-Identifier: GPL-3.0-or-later
// Write then read on generated plans: texts with quotes, line feeds, control characters and
// letters beyond ASCII, any budget values. The file always has its 584 lines, and reading it
// gives the plan back, with the texts as an entry box holds them.
#include "EntryText.h"
#include "EstimatesFile.h"
#include "FuzzSupport.h"

#include <cmath>
#include <iterator>

using namespace nestwise;

namespace {

// Builds a plan from the fuzzer's bytes, writes it and reads the result back. The written bytes
// are checked for their line structure first; then the plan read from them is compared with an
// expected copy, the generated plan put through the changes that writing and reading may make.
// Choices come off the front of the input in the order the code takes them, so a new piece, a
// changed limit or a moved statement gives stored inputs another meaning.
QString text(fuzz::FuzzInput& in) {
    static const QString kPieces[] = {QStringLiteral("\""),
                                      QStringLiteral("\"\""),
                                      QStringLiteral("\n"),
                                      QStringLiteral("\r\n"),
                                      QStringLiteral("\r"),
                                      QStringLiteral("\t"),
                                      QStringLiteral("$"),
                                      QStringLiteral(","),
                                      QStringLiteral("."),
                                      QStringLiteral(" "),
                                      QStringLiteral("1"),
                                      QStringLiteral("20"),
                                      QStringLiteral("Varied"),
                                      QStringLiteral("\u00e9"),
                                      QStringLiteral("\u20ac"),
                                      QStringLiteral("\u00fc"),
                                      QString::fromUtf8("\xF0\x9F\x98\x80"),
                                      QStringLiteral("\u2028"),
                                      QStringLiteral("\x01"),
                                      QStringLiteral("\x7f"),
                                      QStringLiteral("\u0085"),
                                      QStringLiteral("x")};
    QString t;
    for (unsigned k = in.below(12); k > 0; --k)
        t += kPieces[in.below(std::size(kPieces))];
    return t;
}

// Choice 0 gives zero, 1 gives whole cents from 0 to 655.35, and 2 and 3 take any bit pattern.
// Infinity and NaN become 0; a NaN is unequal even to itself, so plans holding one could not be
// compared.
double budgetValue(fuzz::FuzzInput& in) {
    switch (in.below(4)) {
    case 0:
        return 0;
    case 1:
        return static_cast<double>(in.below(65536)) / 100;
    default: {
        const double v = in.anyDouble();
        return std::isfinite(v) ? v : 0;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    Estimates plan;
    plan.planTypeCode = static_cast<int>(in.below(3)) + 1;
    plan.frequencyCode = static_cast<int>(in.below(7)); // 0: none of the six was selected
    for (QString& entry : plan.entries)
        entry = in.flag() ? text(in) : QString();
    // At most five cells a list, at index 1 to 99. An index drawn twice keeps the later text.
    for (VarianceList& list : plan.lists)
        for (unsigned k = in.below(6); k > 0; --k)
            list[1 + in.below(99)] = text(in).toStdString();
    for (BudgetValues* values : {&plan.curBudget, &plan.retBudget})
        for (unsigned k = in.below(8); k > 0; --k)
            (*values)[1 + in.below(kBudgetBoxes)] = budgetValue(in);

    const QByteArray bytes = std::get<QByteArray>(writeEstimates(plan));
    // One carriage return and one line feed a line: a text that kept either of its own would raise
    // a count.
    FUZZ_CHECK(bytes.count('\n') == kEstimatesLines && bytes.count('\r') == kEstimatesLines,
               "a field broke its line");
    const auto read = readEstimates(bytes);
    FUZZ_CHECK(std::holds_alternative<Estimates>(read), "the written file does not read back");

    // What comes back: the texts without what a box never holds; no selection reads as "1".
    Estimates want = plan;
    if (want.frequencyCode == 0) want.frequencyCode = 6;
    for (QString& entry : want.entries)
        entry = entryText(entry);
    // Cells hold UTF-8, so each goes through QString and back to get the same rule as the entries.
    for (VarianceList& list : want.lists)
        for (std::string& cell : list)
            cell = entryText(QString::fromStdString(cell)).toStdString();
    const Estimates& back = std::get<Estimates>(read);
    // The entries are compared singly first, so that a failure names the one that differs and
    // shows its generated text.
    for (std::size_t k = 0; k < want.entries.size(); ++k)
        FUZZ_CHECK(back.entries[k] == want.entries[k],
                   "entry " + std::to_string(k) + ": " +
                       fuzz::shown(back.entries[k].toStdString()) + " for " +
                       fuzz::shown(plan.entries[k].toStdString()));
    FUZZ_CHECK(back == want, "the plan read back differs");
    return 0;
}
