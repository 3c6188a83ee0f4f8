// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmReport.h"

#include "Captions.h"
#include "ContextHelp.h"
#include "HelpContexts.h"
#include "Layout.h"
#include "PlanState.h"
#include "ReportOutput.h"
#include "SaveChosenFile.h"

#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace nestwise {

namespace {

const QString kSaveTitle =
    QStringLiteral("Select folder and enter name for your report text file.");
const QString kAppendTitle =
    QStringLiteral("Select folder and file to append your report text file.");
const QString kTextFilter = QStringLiteral("Text files|*.txt");

// The window's client area in twips. The list reaches 9495 twips from the left edge, so the
// window is as wide as that plus the list's left margin, and nothing of the list is cut off.
constexpr int kLeft = 45, kTop = 300, kWidth = 9615, kHeight = 6390;

// Each place reads left, top, width, height in twips. Neighbours are 105 twips apart: Print ends
// at 120 + 1335 = 1455 and the next button starts at 1560. The names are the keys buildControls()
// passes to button(), so a name changed here must change there too.
constexpr CommandButtonPlace kButtons[] = {
    {"cmbPrint", "Print", {120, 0, 1335, 615}, helpcontext::report::kPrint},
    {"cmbSave", "Save to text file", {1560, 0, 1455, 615}, helpcontext::report::kSave},
    {"cmbAppend", "Append to existing file", {3120, 0, 1455, 615}, helpcontext::report::kAppend},
    {"cmbWdrRpt",
     "Withdrawal Report",
     {4680, 0, 1455, 615},
     helpcontext::report::kWithdrawalReport},
    {"cmbSavRpt", "Savings Report", {6240, 0, 1455, 615}, helpcontext::report::kSavingsReport},
};

} // namespace

// The window keeps references to the plan state and the services, so both must outlive it.
frmReport::frmReport(PlanState& ps, Services& services, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog), m_ps(ps), m_services(services) {
    setObjectName(QStringLiteral("frmReport"));
    // Closing deletes the object, so it must be created with new, and a plain pointer kept
    // elsewhere dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    // The dialog must exist before enableContextHelp() below dereferences it. Printing, saving and
    // appending all share this one object.
    m_dialog = m_services.makeDialog(this);

    buildControls();
    setHelpContext(this, helpcontext::report::kWindow);
    enableContextHelp(this, *m_dialog);
}

frmReport::~frmReport() = default;

QString frmReport::caption() {
    return QStringLiteral("Savings and Withdrawal Reports");
}

void frmReport::buildControls() {
    setPalette(layout::windowPalette());
    setAutoFillBackground(true);
    setFixedSize(layout::twips(kWidth), layout::twips(kHeight));
    // A window of dialog type is placed in screen coordinates, although it has a parent.
    move(layout::twips(kLeft), layout::twips(kTop));

    const QFont font = layout::sansFont(9.75, true);
    // The returned widget is kept so that the list can follow it in the tab order.
    QWidget* previous = makeCommandButtons(this, kButtons, font);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstReport"));
    m_list->setAccessibleName(QStringLiteral("Report"));
    m_list->setFont(layout::fixedFont(8.25));
    m_list->setGeometry(layout::twipsRect(120, 720, 9375, 5520));
    // The view may measure one item and use its size for all, which holds because every row is one
    // line in the same font.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setPalette(layout::listPalette());
    setHelpContext(m_list, helpcontext::report::kList);
    QWidget::setTabOrder(previous, m_list);

    connect(button(QStringLiteral("cmbPrint")), &QPushButton::clicked, this, &frmReport::print);
    connect(button(QStringLiteral("cmbSave")), &QPushButton::clicked, this,
            &frmReport::saveToTextFile);
    connect(button(QStringLiteral("cmbAppend")), &QPushButton::clicked, this,
            &frmReport::appendToExistingFile);
    // Signal to signal: the click is only passed on, and the list keeps its old report until
    // setReport() is called.
    connect(button(QStringLiteral("cmbWdrRpt")), &QPushButton::clicked, this,
            &frmReport::withdrawalReportRequested);
    connect(button(QStringLiteral("cmbSavRpt")), &QPushButton::clicked, this,
            &frmReport::savingsReportRequested);
    // The main screen's report keys switch reports here too.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
            &frmReport::savingsReportRequested);
    // A shortcut works by default only while its own window is active, so the keys need their own
    // shortcuts here.
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this,
            &frmReport::withdrawalReportRequested);
    // Escape closes the window as its close box does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    m_list->setFocus(Qt::OtherFocusReason);
}

QPushButton* frmReport::button(const QString& name) const {
    // Null when no button has that name.
    return findChild<QPushButton*>(name);
}

void frmReport::setReport(const ReportLines& lines) {
    // Painting is held back so that the emptied list is never shown between the two reports.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(reportItems(lines));
    m_list->setUpdatesEnabled(true);
    m_list->scrollToTop();
}

// Read back from the list, so what is printed or filed is what is on show. Items after an empty
// one are included here; printReportLines() and reportFileText() stop at it themselves.
QStringList frmReport::items() const {
    QStringList out;
    out.reserve(m_list->count());
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

void frmReport::message(const QString& text) {
    m_services.messages.message(this, text);
}

void frmReport::print() {
    // Set up anew for each print, since a save or append may have used the same dialog in between.
    preparePrintDialog(*m_dialog);
    // Any result but Accepted leaves before a line reaches the printer.
    if (m_dialog->ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
    printReportLines(items(), m_services.printer);
}

void frmReport::saveToTextFile() {
    writeFile(false);
}

void frmReport::appendToExistingFile() {
    writeFile(true);
}

// Saving and appending differ only in the title and the append flag. The text is passed as a
// function, so the list is read when saveChosenFile() calls it. Items "A", " ", "", "B" give "A"
// and a single blank, each ended by CR LF; the empty item ends the report and "B" is left out.
void frmReport::writeFile(bool append) {
    // The next save or append starts on the file written, under the name it really has.
    saveChosenFile({*m_dialog, m_ps, m_services.messages, this},
                   {.title = append ? kAppendTitle : kSaveTitle,
                    .filter = kTextFilter,
                    .extension = QStringLiteral(".txt"),
                    .append = append,
                    .offerWrittenName = true},
                   [this] { return reportFileText(items()); });
}

} // namespace nestwise
