// SPDX-License-Identifier: GPL-3.0-or-later
// The chance window's printout: the answer and the lines under it, the settings of the trials,
// the plan they answered for, the tables of the balance and of the spending, and the charts as
// the window shows them.
#include "frmChance.h"

#include "ChanceTexts.h"
#include "GraphChart.h"
#include "MainPrintout.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace nestwise {

using chancetext::count;
using chancetext::money;
using chancetext::percent;

// Sends the finished chance result to the printer as one document, written strictly from top to
// bottom. Without a result, or when the print dialog is not accepted, it returns before anything
// is written. The text comes first, as label and value pairs and then two tables padded with
// spaces, and the charts follow as pictures placed by page coordinates. Figures come from the
// stored result and options, while a few words and choices are read from the window's own
// controls, so those must still exist when this runs.
void frmChance::print() {
    if (!m_result) return;
    preparePrintDialog(*m_dialog);
    if (m_dialog->ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
    PrintSurface& surface = m_services.printer;
    surface.printLine(caption());
    surface.emptyLine();
    for (const QString& line : answerLines())
        surface.printLine(line);
    // A result that no longer counts as current is still printed, with the window's own note under
    // the answer so that the paper says so too.
    if (m_stale != Stale::No) surface.printLine(m_staleNote->text());
    surface.emptyLine();

    // The settings of the run, then the plan it answered for.
    surface.printLine(QStringLiteral("The settings of the trials"));
    // The label leaves the line open, the jump to the shared column lines the values up, and the
    // value's printLine closes the line.
    auto setting = [&surface](const QString& label, const QString& value) {
        surface.printAndStay(label);
        surface.moveToColumn(kPrintoutValueColumn);
        surface.printLine(value);
    };
    const chance::ChanceOptions& o = m_options;
    if (o.source == chance::Source::Simulated) {
        setting(QStringLiteral("Yearly figures"), QStringLiteral("simulated"));
        setting(QStringLiteral("Trials"), count(o.trials));
        setting(QStringLiteral("Seed"), QString::number(o.seed));
        // The spreads are held as fractions and shown as points. The pattern counts # as a decimal
        // place just like 0, so three places appear: 0.125 prints as "12.500 points".
        setting(QStringLiteral("Ups and downs saving"),
                qs(formatNumber(o.sdSaving * 100, "0.0##")) + QStringLiteral(" points"));
        setting(QStringLiteral("Ups and downs retired"),
                qs(formatNumber(o.sdRetirement * 100, "0.0##")) + QStringLiteral(" points"));
        setting(QStringLiteral("Ups and downs inflation"),
                qs(formatNumber(o.sdInflation * 100, "0.0##")) + QStringLiteral(" points"));
    } else {
        setting(QStringLiteral("Yearly figures"), QStringLiteral("history file"));
        setting(QStringLiteral("History file"), m_historyPath->text());
        setting(QStringLiteral("History years"), o.source == chance::Source::EveryStart
                                                     ? QStringLiteral("every starting year")
                                                     : QStringLiteral("years drawn at random"));
        // Of the history sources, the one that draws years at random prints a trial count and a
        // seed; a run over every starting year prints neither.
        if (o.source == chance::Source::Bootstrap) {
            setting(QStringLiteral("Trials"), count(o.trials));
            setting(QStringLiteral("Seed"), QString::number(o.seed));
        }
    }
    // A negative withdrawal marks the plan's own; zero is a real amount and prints as money.
    setting(QStringLiteral("Withdrawal"),
            o.withdrawal < 0 ? QStringLiteral("the plan's own") : money(o.withdrawal));
    // The rule's number doubles as its row in the list, so the list must keep the order of the
    // enum. Asking for that row, not the selected one, prints the rule held in the options even if
    // the selection differs.
    setting(QStringLiteral("Spending rule"), m_rule->itemText(static_cast<int>(o.rule)));
    if (o.rule == chance::SpendingRule::Guardrails) {
        setting(QStringLiteral("Guardrail band"), percent(o.guardrailBand) + QStringLiteral(" %"));
        setting(QStringLiteral("Cut or raise"), percent(o.guardrailStep) + QStringLiteral(" %"));
    }
    setting(QStringLiteral("Spending floor"),
            percent(o.spendingFloor) + QStringLiteral(" % of the first year's"));
    if (o.income > 0)
        setting(QStringLiteral("Other monthly income"),
                QStringLiteral("%1 from retirement year %2, %3")
                    .arg(money(o.income))
                    .arg(o.incomeFrom)
                    .arg(o.incomeFixed ? QStringLiteral("fixed")
                                       : QStringLiteral("keeping up with inflation")));
    else
        setting(QStringLiteral("Other monthly income"), QStringLiteral("none"));
    // The history pointer may be null, so it is tested before its column layout is read.
    if (o.history && o.history->fourColumns)
        setting(QStringLiteral("Stocks in the mix"),
                QStringLiteral("%1 % saving, %2 % in retirement")
                    .arg(percent(o.stocksSaving), percent(o.stocksRetirement)));
    surface.emptyLine();
    // Entry 0 is left out. Counting up from 1 also makes an empty list print nothing, where size()
    // - 1 would wrap around.
    for (std::size_t i = 1; i < m_planEntries.size(); ++i) {
        const PrintoutLine& line = m_planEntries[i];
        if (line.hasValue)
            setting(line.label, line.value);
        else
            surface.printLine(line.label);
    }

    surface.newPage();
    // Read once, so that the title and the column of figures chosen below cannot disagree.
    const bool today = m_today->isChecked();
    surface.printLine(today ? QStringLiteral("Balance by year in today's dollars")
                            : QStringLiteral("Balance by year in future dollars"));
    // The heading and the rows must use the same widths, 5 for the year and 16 for each figure, or
    // the columns drift apart. A full row is 5 + 5 * 16 = 85 characters; a longer amount is not
    // cut but pushes the rest to the right.
    QString heading = QStringLiteral("Year").rightJustified(5);
    for (const char* h : {"10th", "25th", "Median", "75th", "90th"})
        heading += QString::fromLatin1(h).rightJustified(16);
    surface.printLine(heading);
    for (std::size_t y = 0; y < m_result->bands.size(); ++y) {
        // Balances are numbered from 0, so the first row is year 0.
        QString text = QString::number(y).rightJustified(5);
        const auto& b = m_result->bands[y];
        for (double v : today ? b.today : b.future)
            text += money(v).rightJustified(16);
        surface.printLine(text);
    }
    surface.newPage();
    surface.printLine(QStringLiteral("Monthly spending by retirement year in today's dollars"));
    // With no spending rows, the text in the first cell of the window's table is printed instead.
    // That cell must hold an item, since item() gives null for one never set.
    if (m_result->spending.empty()) {
        surface.printLine(m_spending->item(0, 0)->text());
    } else {
        QString spendingHeading = QStringLiteral("Year").rightJustified(5);
        for (const char* h : {"10th", "25th", "Median", "75th", "90th"})
            spendingHeading += QString::fromLatin1(h).rightJustified(16);
        surface.printLine(spendingHeading);
        for (std::size_t g = 0; g < m_result->spending.size(); ++g) {
            // Spending rows are numbered from 1, unlike the balances: index 0 is the first
            // retirement year.
            QString text = QString::number(g + 1).rightJustified(5);
            for (double v : m_result->spending[g].today)
                text += money(v).rightJustified(16);
            surface.printLine(text);
        }
    }
    // The charts as the window shows them, each on half a page: the chance curve on a page of
    // its own, then the fan chart over the histogram.
    // A chart on a page not in view was never laid out at the window's size; for the printout
    // it is laid out at the size of the page in view.
    const QSizeF shown = m_tabs->currentWidget()->size();
    auto picture = [&shown](QChartView* view) {
        // This resizes the window's own chart, not a copy. A view in sight keeps the layout it
        // already has.
        if (!view->isVisible()) view->chart()->setGeometry(QRectF(QPointF(0, 0), shown));
        return chartPicture(*view->chart());
    };
    const double half = surface.pageHeight() / 2;
    surface.newPage();
    surface.drawPicture(picture(m_curve), QRectF(0, 0, surface.pageWidth(), half));
    surface.newPage();
    surface.drawPicture(picture(m_fan), QRectF(0, 0, surface.pageWidth(), half));
    // The last two numbers are width and height, not a corner: on a page 1000 high the fan chart
    // fills 0 to 500 and this one starts at 500 and is 500 high.
    surface.drawPicture(picture(m_histogram), QRectF(0, half, surface.pageWidth(), half));
    // Both early returns come before the first printed line, so a document once begun gets to this
    // call.
    surface.endDocument();
}

} // namespace nestwise
