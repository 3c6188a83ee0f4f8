// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the four variance forms, each holding a short schedule, side by side into one PNG.
#include "RecordingPrintSurface.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "VarianceForm.h"
#include "VarianceForms.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include <vector>

using namespace nestwise;

// Builds a main window over scripted message boxes, dialogs and a recording printer, then takes
// the variance kinds in turn: each schedule goes into the plan, the kind's menu item is triggered,
// and the form's entry boxes are filled before it is grabbed as an image. The four images are then
// laid out two by two on a grey sheet and saved to the path in the first argument. The exit code
// is 0 when the sheet was saved, 1 when saving failed and 2 when no path was given.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    PlanState ps;
    test::ScriptedMessageBoxes messages;
    test::RecordingPrintSurface printer;
    test::ScriptedDialogs dialogs;
    Services services{messages, printer, dialogs.factory()};
    frmMain main(ps, services);
    installVarianceForms(main.site());
    main.combo(Combo::comType)->setCurrentIndex(2); // Fully Taxed, so Tax Rates opens
    main.show();

    const std::vector<std::vector<std::pair<const char*, const char*>>> schedules = {
        {{"200.00", "10"}, {"350.00", "10"}, {"1250.00", "5"}},
        {{"4", "5"}, {"3.5", "10"}, {"2", "10"}},
        {{"11", "5"}, {"8", "10"}, {"6.5", "10"}},
        {{"25", "10"}, {"28", "15"}}};
    std::vector<QImage> shots;
    for (VarianceKind kind : kVarianceKinds) {
        // The enum value indexes the table above, so the schedules must stand in the numbering
        // order of VarianceKind.
        const auto k = static_cast<std::size_t>(kind);
        VarianceList list{};
        // Steps are stored from cell 1; cell 0 keeps its default value.
        std::size_t cell = 1;
        for (const auto& [value, years] : schedules[k])
            list[cell++] = *VarianceItem(value, years);
        ps.*varianceConfig(kind).planList = list;
        main.action(QString::fromUtf8(varianceConfig(kind).menuItem.data()))->trigger();
        VarianceForm* form = openVarianceForm(main, kind);
        form->listBox()->setCurrentRow(1);
        form->valueBox()->setText(kind == VarianceKind::Deposit ? QStringLiteral("$1,500.00")
                                                                : QStringLiteral("7.5"));
        form->yearsBox()->setText(QStringLiteral("3"));
        // Lets pending layout and repaint events run, so the grab shows the texts just set.
        QApplication::processEvents();
        shots.push_back(form->grab().toImage());
    }
    const int gap = 12;
    // The wider pair decides: pairs of 620 and 640 pixels give 640 + 3 * 12 = 676, with a gap
    // left, between and right.
    const int width =
        std::max(shots[0].width() + shots[1].width(), shots[2].width() + shots[3].width()) +
        3 * gap;
    const int height = std::max(shots[0].height(), shots[1].height()) +
                       std::max(shots[2].height(), shots[3].height()) + 3 * gap;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(90, 90, 90));
    QPainter painter(&sheet);
    painter.drawImage(gap, gap, shots[0]);
    painter.drawImage(2 * gap + shots[0].width(), gap, shots[1]);
    const int second = 2 * gap + std::max(shots[0].height(), shots[1].height());
    painter.drawImage(gap, second, shots[2]);
    painter.drawImage(2 * gap + shots[2].width(), second, shots[3]);
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
