// SPDX-License-Identifier: GPL-3.0-or-later
#include "EstimatesFile.h"
#include "EngineText.h"

#include "EntryText.h"
#include "FileReading.h"
#include "Parsers.h"
#include "VarianceStep.h"

#include <QBuffer>
#include <QFile>
#include <QList>
#include <QStringDecoder>

#include <charconv>
#include <cmath>

namespace nestwise {

namespace {

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// One line of the file as text: UTF-8 where it is valid, otherwise the 8-bit code page of
// older systems.
QString decodeLine(const QByteArray& line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError()) return text;
    QStringDecoder latin("windows-1252", QStringDecoder::Flag::Stateless);
    if (latin.isValid()) return latin.decode(line);
    return QString::fromLatin1(line);
}

// A text field is the text between the first and the last double quote of its line; a line
// without quotes is taken as it stands. A control character (a tab or a lone carriage return
// in a file edited by hand) is left out, as an entry box never holds one.
QString textField(const QString& line) {
    const qsizetype first = line.indexOf(QLatin1Char('"'));
    const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
    if (first < 0 || last <= first) return entryText(line);
    return entryText(line.mid(first + 1, last - first - 1));
}

std::optional<double> numberValue(const QString& line) {
    const QString t = line.trimmed();
    const std::string s = t.toStdString();
    if (!IsNumberText(s)) return std::nullopt;
    const double v = LeadingNumber(s);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

int planTypeCode(const QString& planType) {
    if (planType == qs(kTaxDeferred)) return 1;
    if (planType == qs(kNotTaxed)) return 2;
    return 3;
}

int frequencyCode(const QString& frequency) {
    for (const DepositFrequency& f : kDepositFrequencies)
        if (frequency == qs(f.text)) return f.fileCode;
    return 0;
}

int planTypeIndexForCode(double code) {
    if (code == 1) return 0;
    if (code == 2) return 1;
    return 2;
}

QString frequencyForCode(double code) {
    return qs(kDepositFrequencies[frequencyForFileCode(code)].text);
}

QString numberField(double value) {
    // Every number the program holds is finite: the worksheets refuse an entry whose sums
    // would overflow. "inf" or "nan" would make a file the reader refuses.
    Q_ASSERT(std::isfinite(value));
    if (value == 0) return QStringLiteral("0"); // no "-0"
    char buf[kMaxNumberField];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return QString::fromLatin1(buf, res.ptr - buf);
}

std::variant<QByteArray, FileError> writeEstimates(const Estimates& e) {
    // A number that could not be read back would lose the whole plan at the next Open, so
    // such a file is never written; the file on the disk stays as it was.
    int n = kFirstBudgetLine;
    for (const BudgetValues* values : {&e.curBudget, &e.retBudget})
        for (int box = 1; box <= kBudgetBoxes; ++box, ++n)
            if (!std::isfinite((*values)[static_cast<std::size_t>(box)]))
                return fileError(6,
                                 QStringLiteral("Overflow: line %1 would hold no number").arg(n));

    QByteArray out;
    out.reserve(16 * 1024);
    auto line = [&out](const QString& text) {
        out += text.toUtf8();
        out += "\r\n";
    };
    // A line break inside a field would move every later field down a line and make the file
    // unreadable; entry boxes hold none, and whatever else reaches the writer is kept to one
    // line the same way.
    auto text = [&line](const QString& t) {
        line(QLatin1Char('"') + entryText(t) + QLatin1Char('"'));
    };
    line(QString::number(e.planTypeCode));
    line(QString::number(e.frequencyCode));
    for (const QString& entry : e.entries)
        text(entry);
    for (const VarianceList& list : e.lists)
        for (int cell = 1; cell <= kMaxYears; ++cell)
            text(fromStd(list[static_cast<std::size_t>(cell)]));
    for (const BudgetValues* values : {&e.curBudget, &e.retBudget})
        for (int box = 1; box <= kBudgetBoxes; ++box)
            line(numberField((*values)[static_cast<std::size_t>(box)]));
    Q_ASSERT(out.count('\n') == kEstimatesLines);
    return out;
}

int estimatesLineLimit(int line) {
    // The longest line the writer makes of each kind: a number, or a text in quotes whose
    // every UTF-16 unit may take three bytes (a schedule step is a value field, two blanks and
    // the years as typed into a box).
    if (line <= 2 || line >= kFirstBudgetLine) return kMaxNumberField;
    return 3 * (kMaxEntryText + static_cast<int>(kStepValueField) + 2) + 2;
}

std::variant<Estimates, FileError> readEstimates(QIODevice& device) {
    Estimates e;
    // The first field that cannot be taken. It is reported only once every line is known to be
    // there, so that a file that ends early is always reported as such.
    std::optional<FileError> fault;
    auto number = [&fault](const QString& line, int n) -> double {
        const auto v = numberValue(line);
        if (!v)
            fault = fileError(13, QStringLiteral("Type mismatch: line %1 holds no number").arg(n));
        return v.value_or(0);
    };
    constexpr int kFirstListLine = 3 + static_cast<int>(std::tuple_size_v<decltype(e.entries)>);
    BoundedLineReader lines(device);
    for (int n = 1; n <= kEstimatesLines; ++n) {
        const BoundedLine read = lines.next(estimatesLineLimit(n));
        switch (read.status) {
        case BoundedLine::Status::Read:
            break;
        case BoundedLine::Status::End:
            return fileError(62);
        case BoundedLine::Status::TooLong:
            return fileError(
                6, QStringLiteral("Overflow: line %1 is longer than a line of an estimates file")
                       .arg(n));
        case BoundedLine::Status::Failed:
            return read.error;
        }
        if (fault) continue;
        const QString line = decodeLine(read.text);
        if (n == 1) {
            e.planTypeCode = planTypeIndexForCode(number(line, n)) + 1;
        } else if (n == 2) {
            e.frequencyCode = frequencyCode(frequencyForCode(number(line, n)));
        } else if (n < kFirstListLine) {
            QString& entry = e.entries[static_cast<std::size_t>(n - 3)];
            entry = textField(line);
            // A longer text would be cut by its box, and the cut text saved over the file's.
            if (entry.size() > kMaxEntryText)
                fault = fileError(6, QStringLiteral("Overflow: line %1 holds a text longer than "
                                                    "%2 characters")
                                         .arg(n)
                                         .arg(kMaxEntryText));
        } else if (n < kFirstBudgetLine) {
            const int index = n - kFirstListLine;
            e.lists[static_cast<std::size_t>(index / kMaxYears)]
                   [static_cast<std::size_t>(index % kMaxYears + 1)] =
                textField(line).toStdString();
        } else {
            const int index = n - kFirstBudgetLine;
            BudgetValues& values = index < kBudgetBoxes ? e.curBudget : e.retBudget;
            values[static_cast<std::size_t>(index % kBudgetBoxes + 1)] = number(line, n);
        }
    }
    if (fault) return *fault;
    return e;
}

std::variant<Estimates, FileError> readEstimates(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readEstimates(buffer);
}

std::variant<Estimates, FileError> readEstimatesFile(const QString& path) {
    QFile file;
    if (const auto error = openForReading(path, file)) return *error;
    return readEstimates(file);
}

Estimates captureEstimates(const PlanState& ps, const MainScreenFields& screen) {
    Estimates e;
    e.planTypeCode = planTypeCode(qs(screen.selectedText(Combo::comType)));
    e.frequencyCode = frequencyCode(qs(screen.selectedText(Combo::comFreq)));
    for (std::size_t i = 0; i < kEntryBoxes.size(); ++i)
        e.entries[i] = qs(screen.text(kEntryBoxes[i]));
    e.lists = {ps.DepVarList, ps.YdiVarList, ps.IntVarList, ps.TaxVarList, ps.InfVarList};
    e.curBudget = ps.CurBudget;
    e.retBudget = ps.RetBudget;
    return e;
}

void applyEstimates(PlanState& ps, MainScreenFields& screen, const Estimates& e) {
    screen.select(Combo::comType,
                  kPlanTypes[static_cast<std::size_t>(planTypeIndexForCode(e.planTypeCode))]);
    screen.select(Combo::comFreq, frequencyForCode(e.frequencyCode).toStdString());
    for (std::size_t i = 0; i < kEntryBoxes.size(); ++i)
        screen.setText(kEntryBoxes[i], e.entries[i].toStdString());
    ps.DepVarList = e.lists[0];
    ps.YdiVarList = e.lists[1];
    ps.IntVarList = e.lists[2];
    ps.TaxVarList = e.lists[3];
    ps.InfVarList = e.lists[4];
    ps.CurBudget = e.curBudget;
    ps.RetBudget = e.retBudget;
    ps.VarFormExit.clear();
    ps.Prompt.clear();
    for (Box b : kResultBoxes)
        screen.setText(b, "");
    ps.CurFile = ps.FileName;
    MarkEstimatesFresh(ps);
}

} // namespace nestwise
