// SPDX-License-Identifier: GPL-3.0-or-later
// The estimates-file reader on any bytes: it gives only the documented errors (a line longer
// than its limit, a file that ends early, a number field that holds no number), and what it reads
// is what the writer writes and the reader reads again: read, write, read gives the first reading.
#include "EntryText.h"
#include "EstimatesFile.h"
#include "FuzzSupport.h"

#include <QList>

#include <algorithm>
#include <cmath>

using namespace nestwise;

namespace {

std::string describe(const FileError& error) {
    return std::to_string(error.number) + " " + error.description.toStdString();
}

void checkWritten(const QByteArray& bytes) {
    FUZZ_CHECK(bytes.count('\n') == kEstimatesLines, "written lines");
    qsizetype from = 0;
    for (int line = 1; line <= kEstimatesLines; ++line) {
        const qsizetype end = bytes.indexOf('\n', from);
        FUZZ_CHECK(end > from && bytes[end - 1] == '\r', "line " + std::to_string(line));
        FUZZ_CHECK(bytes.indexOf('\r', from) == end - 1, "line " + std::to_string(line));
        from = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto read = readEstimates(bytes);

    // Lines as the format counts them: each ended by a line feed, the last one maybe not.
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    const bool complete = lines.size() >= kEstimatesLines;
    // The first line longer than its limit, which stops the reading there.
    int tooLong = 0;
    for (int n = 1; n <= std::min<int>(kEstimatesLines, lines.size()) && !tooLong; ++n) {
        QByteArray line = lines[n - 1];
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() > estimatesLineLimit(n)) tooLong = n;
    }

    if (const FileError* error = std::get_if<FileError>(&read)) {
        if (tooLong) {
            FUZZ_CHECK(error->number == 6 &&
                           error->description ==
                               QStringLiteral(
                                   "Overflow: line %1 is longer than a line of an estimates file")
                                   .arg(tooLong),
                       describe(*error));
            return 0;
        }
        if (!complete) {
            FUZZ_CHECK(error->number == 62, describe(*error));
            return 0;
        }
        FUZZ_CHECK(error->number == 13, describe(*error));
        // Only the codes and the budget values are number fields.
        bool named = false;
        for (int line : {1, 2})
            named = named || error->description ==
                                 QStringLiteral("Type mismatch: line %1 holds no number").arg(line);
        for (int line = 509; line <= kEstimatesLines; ++line)
            named = named || error->description ==
                                 QStringLiteral("Type mismatch: line %1 holds no number").arg(line);
        FUZZ_CHECK(named, describe(*error));
        return 0;
    }
    FUZZ_CHECK(complete && !tooLong, "a short file or a line too long was read");
    const Estimates& first = std::get<Estimates>(read);
    FUZZ_CHECK(first.planTypeCode >= 1 && first.planTypeCode <= 3, "plan type code");
    FUZZ_CHECK(first.frequencyCode >= 1 && first.frequencyCode <= 6, "frequency code");
    for (const QString& entry : first.entries)
        FUZZ_CHECK(isEntryText(entry), "entry text " + entry.toStdString());
    for (const VarianceList& list : first.lists)
        for (const std::string& cell : list)
            FUZZ_CHECK(isEntryText(QString::fromStdString(cell)), "list cell " + cell);
    for (const BudgetValues* values : {&first.curBudget, &first.retBudget})
        for (double v : *values)
            FUZZ_CHECK(std::isfinite(v), "budget value");

    const QByteArray written = std::get<QByteArray>(writeEstimates(first));
    checkWritten(written);
    const auto again = readEstimates(written);
    FUZZ_CHECK(std::holds_alternative<Estimates>(again), "the written file reads back");
    FUZZ_CHECK(std::get<Estimates>(again) == first, "read, write, read differs from read");
    FUZZ_CHECK(std::get<QByteArray>(writeEstimates(std::get<Estimates>(again))) == written,
               "written twice differs");
    return 0;
}
