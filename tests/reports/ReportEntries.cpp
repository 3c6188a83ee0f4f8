#include "ReportEntries.h"

#include "frmMain.h"

#include <QComboBox>
#include <QLineEdit>

#include <fstream>

namespace nestwise::test {

namespace {

bool boxByName(const std::string& name, Box& out) {
    for (int i = 0; i < kBoxCount; ++i) {
        const auto b = static_cast<Box>(i);
        if (boxName(b) == name) {
            out = b;
            return true;
        }
    }
    return false;
}

void enterCells(const ReportEntries& entries, PlanState& ps) {
    for (const ReportEntries::Cell& c : entries.cells)
        (*varianceList(ps, c.list))[static_cast<std::size_t>(c.cell)] = c.item;
}

} // namespace

VarianceList* varianceList(PlanState& ps, const std::string& name) {
    if (name == "DepVarList") return &ps.DepVarList;
    if (name == "YdiVarList") return &ps.YdiVarList;
    if (name == "IntVarList") return &ps.IntVarList;
    if (name == "TaxVarList") return &ps.TaxVarList;
    if (name == "InfVarList") return &ps.InfVarList;
    return nullptr;
}

ReportEntries readReportEntries(const std::string& path, std::string& error) {
    ReportEntries entries;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return entries;
    }
    PlanState scratch;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (eq == std::string::npos) {
            error = where + "no '='";
            return entries;
        }
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        Box box{};
        if (name == "comType") {
            entries.comType = value;
        } else if (name == "comFreq") {
            entries.comFreq = value;
        } else if (boxByName(name, box)) {
            entries.boxes.emplace_back(box, value);
        } else if (const std::size_t dot = name.find('.');
                   dot != std::string::npos && varianceList(scratch, name.substr(0, dot))) {
            const int cell = std::atoi(name.c_str() + dot + 1);
            if (cell < 1 || cell > kMaxYears) {
                error = where + "cell number out of 1..99";
                return entries;
            }
            entries.cells.push_back({name.substr(0, dot), cell, value});
        } else {
            error = where + "unknown name " + name;
            return entries;
        }
    }
    return entries;
}

void enter(const ReportEntries& entries, PlanState& ps, InMemoryScreen& screen) {
    enterCells(entries, ps);
    screen.select(Combo::comType, entries.comType);
    screen.select(Combo::comFreq, entries.comFreq);
    for (const auto& [box, text] : entries.boxes)
        screen.setText(box, text);
}

void enter(const ReportEntries& entries, frmMain& main) {
    enterCells(entries, main.planState());
    QComboBox* type = main.combo(Combo::comType);
    type->setCurrentIndex(type->findText(QString::fromStdString(entries.comType)));
    QComboBox* frequency = main.combo(Combo::comFreq);
    frequency->setCurrentIndex(frequency->findText(QString::fromStdString(entries.comFreq)));
    for (const auto& [box, text] : entries.boxes)
        main.box(box)->setText(QString::fromStdString(text));
}

} // namespace nestwise::test
