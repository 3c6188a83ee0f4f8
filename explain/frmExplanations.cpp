// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmExplanations.h"

#include "Captions.h"
#include "ContextHelp.h"
#include "ExplanationDocument.h"
#include "ExplanationPrint.h"
#include "HelpContexts.h"
#include "Layout.h"
#include "PlanState.h"
#include "SaveChosenFile.h"
#include "TableFit.h"

#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace nestwise {

namespace {

const QString kSaveTitle = QStringLiteral("Select folder and name for Explanation File");
const QString kRtfFilter = QStringLiteral("Explanation Files|*.rtf");
const QString kReserved =
    QStringLiteral("This file is reserved - please use a different file name.");
// The template's own name: a save under it would put the filled document in the template's
// place, and the next explanation would have no placeholders left to fill.
const QString kReservedName = QStringLiteral("EXPLANATIONS.RTF");

constexpr int kLeft = 90, kTop = 375, kWidth = 8205, kHeight = 5970;

constexpr CommandButtonPlace kButtons[] = {
    {"cmbSave", "Save to a file", {120, 0, 1335, 495}, helpcontext::explanation::kSave},
    {"cmbPrint", "Print", {1680, 0, 1335, 495}, helpcontext::explanation::kPrint},
};

} // namespace

frmExplanations* frmExplanations::make(PlanState& ps, Services& services,
                                       const MainScreenFields& screen, QWidget* mainWindow,
                                       const QStringList& templatePaths) {
    std::unique_ptr<frmExplanations> window(new frmExplanations(ps, services, mainWindow));
    BuiltExplanation built =
        buildExplanation(ps, screen, *window->m_rtb->document(), templatePaths);
    if (!built.message.isEmpty()) services.messages.message(mainWindow, built.message);
    if (!built.built) return nullptr;
    window->m_rtf = std::move(built.rtf);
    window->fitTablesToTheBox();
    window->m_rtb->moveCursor(QTextCursor::Start);
    return window.release();
}

frmExplanations::frmExplanations(PlanState& ps, Services& services, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog), m_ps(ps), m_services(services) {
    setObjectName(QStringLiteral("frmExplanations"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    m_dialog = m_services.makeDialog(this);

    buildControls();
    setHelpContext(this, helpcontext::explanation::kWindow);
    enableContextHelp(this, *m_dialog);
}

frmExplanations::~frmExplanations() = default;

QString frmExplanations::caption() {
    return QStringLiteral("Lists of Entered Data and Eplanations of Calculation Results");
}

void frmExplanations::buildControls() {
    setPalette(layout::windowPalette());
    setAutoFillBackground(true);
    setFont(layout::sansFont(12));
    setFixedSize(layout::twips(kWidth), layout::twips(kHeight));
    move(layout::twips(kLeft), layout::twips(kTop));

    const QFont font = layout::sansFont(9.75);
    QWidget* previous = makeCommandButtons(this, kButtons, font);

    m_rtb = new QTextEdit(this);
    m_rtb->setObjectName(QStringLiteral("RTB"));
    m_rtb->setAccessibleName(QStringLiteral("Explanation"));
    m_rtb->setGeometry(layout::twipsRect(0, 720, 8055, 5175));
    m_rtb->setPalette(layout::listPalette());
    m_rtb->setReadOnly(true);
    // Read-only, yet the person can still select text (with the mouse or the keyboard) to
    // print only that part.
    m_rtb->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_rtb->setTabChangesFocus(true);
    wrapAtTheBox();
    m_rtb->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHelpContext(m_rtb, helpcontext::explanation::kDocument);
    QWidget::setTabOrder(previous, m_rtb);

    connect(button(QStringLiteral("cmbSave")), &QPushButton::clicked, this, &frmExplanations::save);
    connect(button(QStringLiteral("cmbPrint")), &QPushButton::clicked, this,
            &frmExplanations::print);
    // Escape closes the window as its close box does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    m_rtb->setFocus(Qt::OtherFocusReason);
}

void frmExplanations::fitTablesToTheBox() {
    // The box's width for text, with room for the vertical scroll bar that a document longer
    // than the box shows.
    const int scrollBar = m_rtb->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_rtb);
    fitTablesToWidth(*m_rtb->document(), m_rtb->contentsRect().width() - scrollBar);
}

void frmExplanations::wrapAtTheBox() {
    // Every line ends inside the box's visible width, so a sentence reads without scrolling
    // sideways; a wider fixed width would hide the end of each line behind the edge.
    m_rtb->setLineWrapMode(QTextEdit::WidgetWidth);
}

QPushButton* frmExplanations::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void frmExplanations::message(const QString& text) {
    m_services.messages.message(this, text);
}

void frmExplanations::save() {
    saveChosenFile({*m_dialog, m_ps, m_services.messages, this},
                   {.title = kSaveTitle,
                    .filter = kRtfFilter,
                    .extension = QStringLiteral(".rtf"),
                    .recordFileName = true,
                    .reservedName = kReservedName,
                    .reservedMessage = kReserved},
                   std::string_view(m_rtf));
}

void frmExplanations::print() {
    m_dialog->CancelError = true;
    const QTextCursor cursor = m_rtb->textCursor();
    const bool selection = cursor.hasSelection();
    m_dialog->Flags = PrintFlag::kNoPageNumbers | (selection ? PrintFlag::kSelectionChosen : 0);
    if (m_dialog->ShowPrinter(m_services.printer) == DialogResult::Cancelled) return;

    PrintSurface& surface = m_services.printer;
    surface.emptyLine();
    if (selection) {
        QTextDocument part;
        part.setDefaultFont(m_rtb->document()->defaultFont());
        QTextCursor(&part).insertFragment(cursor.selection());
        printRichText(part, surface, kPrintWrapWidth);
    } else {
        printRichText(*m_rtb->document(), surface, kPrintWrapWidth);
    }
    surface.endDocument();
    // The printed copy was laid out on its own, at the page's width; the shown document keeps
    // wrapping at the box.
    wrapAtTheBox();
}

} // namespace nestwise
