// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmWhatIf.h"

#include "ContextHelp.h"
#include "EngineText.h"
#include "HelpContexts.h"
#include "Layout.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace nestwise {

namespace {

namespace help = helpcontext::whatif;

// The printed table: the change in 36 characters, each result right-aligned in 16.
constexpr int kChangeWidth = 36;
// A full row is 36 + 4 × 16 = 100 characters wide.
constexpr int kFigureWidth = 16;

} // namespace

frmWhatIf::frmWhatIf(Services& services, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog), m_services(services) {
    setObjectName(QStringLiteral("frmWhatIf"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    m_dialog = m_services.makeDialog(this);
    setPalette(layout::windowPalette());
    setAutoFillBackground(true);
    // A modeless window the main screen owns, laid out in fixed places and so of a fixed size.
    setFixedSize(layout::twips(14160), layout::twips(9300));

    const QFont font = layout::sansFont(9.75, true);
    const struct {
        const char* name;
        const char* caption;
        int context;
    } buttons[] = {{"cmbCopy", "Copy", help::kCopy}, {"cmbPrint", "Print", help::kPrint}};
    int left = 120;
    for (const auto& [name, caption, context] : buttons) {
        const QString text = QString::fromLatin1(caption);
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(text);
        b->setFont(font);
        b->setGeometry(layout::twipsRect(left, 60, 1335, 495));
        b->setAutoDefault(false);
        setHelpContext(b, context);
        left += 1455;
    }

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tblWhatIf"));
    m_table->setAccessibleName(QStringLiteral("What if\u2026 table"));
    m_table->setGeometry(layout::twipsRect(120, 660, 13920, 8520));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the table for the buttons; the arrow keys move from cell to cell.
    m_table->setTabKeyNavigation(false);
    // The table's room is fixed in twips: its rows and headings are set in the program's font,
    // so that they fit whatever the desktop's font.
    m_table->setFont(layout::tableFont());
    m_table->verticalHeader()->hide();
    // All 23 rows in view at once, one line of text each.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setPalette(layout::listPalette());
    setHelpContext(m_table, help::kTable);
    QStringList headings;
    for (const std::string& h : whatIfHeadings())
        headings << qs(h);
    m_table->setColumnCount(static_cast<int>(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(button(QStringLiteral("cmbCopy")), &QPushButton::clicked, this, &frmWhatIf::copy);
    connect(button(QStringLiteral("cmbPrint")), &QPushButton::clicked, this, &frmWhatIf::print);
    setHelpContext(this, help::kWindow);
    enableContextHelp(this, *m_dialog);
    // Escape closes the window as its close box does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    m_table->setFocus(Qt::OtherFocusReason);
}

frmWhatIf::~frmWhatIf() = default;

QString frmWhatIf::caption() {
    return QStringLiteral("What if\u2026");
}

// Finds a child by its object name; null when no button has that name.
QPushButton* frmWhatIf::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// Replaces the whole table. The rows are also kept as a copy, from which Copy and Print build
// their text, so both give the same rows as the table without reading its cells.
void frmWhatIf::setRows(const std::vector<WhatIfRow>& rows) {
    m_rows = rows;
    // A row that held a message last time may hold figures now; its old span would hide columns 2
    // to 4.
    m_table->clearSpans();
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::vector<std::string> cells = whatIfCells(rows[static_cast<std::size_t>(r)]);
        for (int c = 0; c < m_table->columnCount(); ++c) {
            // A message row has two cells for five columns, so its last three get empty items.
            const QString text = c < static_cast<int>(cells.size())
                                     ? qs(cells[static_cast<std::size_t>(c)])
                                     : QString();
            auto* item = new QTableWidgetItem(text);
            // Only figures are right-aligned; a message, the second of just two cells, stays on
            // the left.
            if (c > 0 && cells.size() > 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // leaks nothing.
            m_table->setItem(r, c, item);
        }
        // A row that fails a check shows its message across the figures.
        if (cells.size() == 2) m_table->setSpan(r, 1, 1, m_table->columnCount() - 1);
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
}

// Built from the kept rows through whatIfCells, so the figures read as they do in the table. A
// message row gives two cells and hence a single tab, with no padding for the missing columns. The
// last line also ends in a newline.
QString frmWhatIf::tabSeparated() const {
    QStringList lines;
    QStringList headings;
    for (const std::string& h : whatIfHeadings())
        headings << qs(h);
    lines << headings.join(QLatin1Char('\t'));
    for (const WhatIfRow& row : m_rows) {
        QStringList cells;
        for (const std::string& cell : whatIfCells(row))
            cells << qs(cell);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void frmWhatIf::copy() {
    QApplication::clipboard()->setText(tabSeparated());
}

// Asks for the printer first; if the dialog is not accepted, nothing is printed and no document is
// ended.
void frmWhatIf::print() {
    preparePrintDialog(*m_dialog);
    if (m_dialog->ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
    PrintSurface& surface = m_services.printer;
    auto line = [](const std::vector<std::string>& cells) {
        // Padding never cuts: a longer text would push the figures to the right. The longest
        // change, such as "Pre-retirement interest +2 points", has 33 characters and leaves three
        // spaces.
        QString text = qs(cells[0]).leftJustified(kChangeWidth);
        // A message starts where the figures would and runs on at its full length.
        if (cells.size() == 2) return text + qs(cells[1]);
        // The full heading "Variable monthly withdrawal" has 27 characters and would overrun its
        // 16, while "Buying power" has 12 and fits.
        for (std::size_t i = 1; i < cells.size(); ++i)
            text += qs(cells[i]).rightJustified(kFigureWidth);
        return text;
    };
    surface.printLine(caption());
    surface.emptyLine();
    // The long headings are shortened to their last words to fit the columns.
    surface.printLine(line({"What changes", "Balance", "Fixed", "Variable", "Buying power"}));
    for (const WhatIfRow& row : m_rows)
        surface.printLine(line(whatIfCells(row)));
    surface.endDocument();
}

} // namespace nestwise
