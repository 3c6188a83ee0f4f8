// SPDX-License-Identifier: GPL-3.0-or-later
#include "BudgetWindow.h"

#include "BudgetPrintout.h"
#include "Captions.h"
#include "ContextHelp.h"
#include "EngineText.h"
#include "Layout.h"
#include "LeaveChecks.h"
#include "OwnerToFront.h"
#include "WholeFigures.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace nestwise {

namespace {

// Places, in twips. Boxes are placed inside their frames.
constexpr int kBoxLeft = 1560;
constexpr int kRightBoxLeft = 4800;
constexpr int kLabelLeft = 120;
constexpr int kRightLabelLeft = 3360;
constexpr int kFirstTop = 240;
// Leaves 75 twips between boxes 285 high. The fourteenth expense row starts at 240 + 13 * 360 =
// 4920 and ends at 5205, inside the frame's 5415; the seventh income row ends at 2685, inside
// 2775.
constexpr int kRowStep = 360;
constexpr int kBoxWidth = 1215;
constexpr int kBoxHeight = 285;
constexpr int kLabelWidth = 1455;
constexpr int kLabelHeight = 255;
// The frames reach down to 6375 twips; the window is made tall enough to show them whole.
constexpr int kContentBottom = 6375 + 60;

} // namespace

// The order of the steps matters: the dialog exists before context help is given it, the controls
// before anything asks for a box, and the change steps are connected before the values are loaded.
// `mainWindow` must not be null, since its icon is read here.
BudgetWindow::BudgetWindow(BudgetKind kind, PlanState& ps, Services& services,
                           MainScreenFields& screen, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog), m_kind(kind), m_screen(screen), m_ps(ps),
      m_services(services) {
    // The window frees itself on closing, so it must be created with new, and no pointer to it may
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(qs(design().formName));
    setWindowTitle(qs(design().caption));
    setWindowIcon(mainWindow->windowIcon());
    m_dialog = m_services.makeDialog(this);
    m_leaveChecks =
        new LeaveChecks(this, m_services.messages, [this](QWidget* left) -> std::optional<Refusal> {
            return checkBoxLeft(boxNumber(left));
        });

    buildControls();
    assignHelpContexts();
    enableContextHelp(this, *m_dialog);
    // Escape closes the sheet as its close box does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    for (int n = 1; n <= kBudgetBoxes; ++n) {
        if (!isEntryBudgetBox(n)) continue;
        // Connected before load(), so that loaded entries bring the totals up to date. The summary
        // boxes are not connected: changeStep() writes to them, and they must not set off a step
        // of their own.
        connect(box(n), &QLineEdit::textChanged, this, [this, n] { changeStep(n); });
        m_leaveChecks->watch(box(n));
    }
    load();

    if (kind == BudgetKind::Current)
        move(layout::twips(60), layout::twips(330));
    else
        move(layout::twips(0), layout::twips(315));
    box(1)->setFocus(Qt::OtherFocusReason);
}

BudgetWindow::~BudgetWindow() = default;

// Creates each control and fills m_boxes for all 38 boxes: 7 income, 28 expense and 3 summary. The
// constructor's later steps and the tab order at the end rely on none being left out.
void BudgetWindow::buildControls() {
    const BudgetDesign& d = design();
    const bool current = m_kind == BudgetKind::Current;
    // Both sheets end up 6435 twips high, because kContentBottom exceeds 6360 as well as 6390;
    // only the widths differ.
    setFixedSize(layout::twips(current ? 9570 : 9525),
                 layout::twips(std::max(current ? 6360 : 6390, kContentBottom)));
    setPalette(layout::windowPalette());
    setAutoFillBackground(true);
    setFont(layout::sansFont(8.25, false));

    auto* intro = new QLabel(qs(d.intro), this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    intro->setGeometry(layout::twipsRect(120, 0, 9255, 495));
    fitCaptions({{intro, intro->text(), QSizeF(intro->size()), true}});

    std::vector<CaptionRoom> buttons;
    auto makeButton = [&](const char* name, std::string_view caption, int left) {
        WrappingButton* button = makeCommandButton(this, name, qs(caption),
                                                   layout::twipsRect(left, 480, 1215, 495), font());
        // A click runs the command without taking the focus from the box being typed into.
        button->setFocusPolicy(Qt::TabFocus);
        // The rooms are gathered so that the three captions are fitted together in one call.
        buttons.push_back(button->room());
        return button;
    };
    m_clear = makeButton("Command3", kClearCaption, 5400);
    m_apply = makeButton("Command2", kApplyCaption, 6840);
    m_print = makeButton("Command1", kPrintCaption, 8280);
    fitCaptions(buttons);
    connect(m_clear, &QPushButton::clicked, this, &BudgetWindow::clearAllEntries);
    connect(m_apply, &QPushButton::clicked, this, &BudgetWindow::applyResult);
    connect(m_print, &QPushButton::clicked, this, &BudgetWindow::printWorksheet);

    auto makeFrame = [this](const char* name, std::string_view caption, const QRect& place) {
        auto* frame = new QGroupBox(qs(caption), this);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFont(layout::sansFont(9.75, true));
        frame->setGeometry(place);
        return frame;
    };
    QGroupBox* income =
        makeFrame("fraIncome", d.incomeFrame, layout::twipsRect(0, 960, 3255, 2775));
    QGroupBox* summary =
        makeFrame("fraSummary", kSummaryFrame, layout::twipsRect(0, 3840, 3255, 2535));
    QGroupBox* expenses =
        makeFrame("fraExpenses", d.expenseFrame, layout::twipsRect(3360, 960, 6135, 5415));

    // The frames carry a larger font of their own, which their child widgets would inherit; boxes
    // and labels therefore each set theirs.
    const QFont boxFont = layout::sansFont(8.25, false);
    const QPalette entryPalette = layout::boxPalette(layout::turquoise());
    const QPalette summaryPalette = layout::boxPalette(layout::yellow());
    std::vector<CaptionRoom> rowLabels;
    std::vector<CaptionRoom> summaryLabels;

    // Makes one box and its label as children of `frame`, so both rectangles count from the
    // frame's corner and not from the window's. `tall` lets the label wrap over several lines.
    auto place = [&](int n, QGroupBox* frame, const QRect& boxPlace, const QRect& labelPlace,
                     bool tall) {
        const QString caption = qs(d.boxCaptions[static_cast<std::size_t>(n)]);
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("Text%1").arg(n));
        edit->setGeometry(boxPlace);
        edit->setFont(boxFont);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setAccessibleName(caption);
        edit->setPalette(isEntryBudgetBox(n) ? entryPalette : summaryPalette);
        // A click can still put the cursor into a summary box, to select or copy its figure, but
        // Tab passes it by.
        if (!isEntryBudgetBox(n)) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
            keepFiguresWhole(edit);
        }
        m_boxes[static_cast<std::size_t>(n)] = edit;

        auto* label = new QLabel(caption, frame);
        label->setObjectName(QStringLiteral("lblText%1").arg(n));
        label->setFont(layout::sansFont(8.25, !isEntryBudgetBox(n)));
        label->setGeometry(labelPlace);
        label->setWordWrap(tall);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setBuddy(edit);
        (isEntryBudgetBox(n) ? rowLabels : summaryLabels)
            .push_back({label, caption, QSizeF(labelPlace.size()), tall});
    };

    for (int n = 1; n <= 7; ++n) {
        const int top = kFirstTop + (n - 1) * kRowStep;
        place(n, income, layout::twipsRect(kBoxLeft, top, kBoxWidth, kBoxHeight),
              layout::twipsRect(kLabelLeft, top, kLabelWidth, kLabelHeight), false);
    }
    for (int n = 9; n <= 36; ++n) {
        // Boxes 9 to 22 fill the left column and 23 to 36 the right, 14 rows each. Box 23 starts
        // again at the top: 240 + (23 - 23) * 360 = 240.
        const bool left = n <= 22;
        const int top = kFirstTop + (left ? n - 9 : n - 23) * kRowStep;
        place(
            n, expenses,
            layout::twipsRect(left ? kBoxLeft : kRightBoxLeft, top, kBoxWidth, kBoxHeight),
            layout::twipsRect(left ? kLabelLeft : kRightLabelLeft, top, kLabelWidth, kLabelHeight),
            false);
    }
    place(kIncomeTotalBox, summary, layout::twipsRect(kBoxLeft, 360, kBoxWidth, kBoxHeight),
          layout::twipsRect(kLabelLeft, 360, kLabelWidth, kLabelHeight), false);
    place(kExpenseTotalBox, summary, layout::twipsRect(kBoxLeft, 960, kBoxWidth, kBoxHeight),
          layout::twipsRect(kLabelLeft, 960, kLabelWidth, kLabelHeight), false);
    // The long result caption gets a label 855 high, from 1560 to 2415, and its box stands beside
    // the lower part of it.
    place(kResultBox, summary, layout::twipsRect(kBoxLeft, 2040, kBoxWidth, kBoxHeight),
          layout::twipsRect(kLabelLeft, 1560, kLabelWidth, 855), true);
    // Row labels and summary labels are drawn in different fonts, so each group is fitted on its
    // own.
    fitCaptions(rowLabels);
    fitCaptions(summaryLabels);

    // Tab walks the income boxes, then the expense boxes column by column, then the buttons.
    std::vector<QWidget*> chain;
    for (int n = 1; n <= kBudgetBoxes; ++n)
        if (isEntryBudgetBox(n)) chain.push_back(box(n));
    chain.insert(chain.end(), {m_clear, m_apply, m_print});
    // Qt builds the order from pairs, and these must be given in sequence, each starting with the
    // widget that ended the one before. The 35 entry boxes and 3 buttons make 37 pairs.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void BudgetWindow::assignHelpContexts() {
    setHelpContext(this, helpContextBase(m_kind));
    for (int n = 1; n <= kBudgetBoxes; ++n)
        setHelpContext(box(n), boxHelpContext(m_kind, n));
    setHelpContext(m_clear, clearHelpContext(m_kind));
    setHelpContext(m_apply, applyHelpContext(m_kind));
    setHelpContext(m_print, printHelpContext(m_kind));
}

// `values` refers to the live plan state. Setting an entry's text runs its change step, which may
// rewrite the totals in it, so boxes 8, 37 and 38 are filled from the figures as they stand when
// their turn comes. A zero entry leaves its new, empty box unchanged and runs no step.
void BudgetWindow::load() {
    const BudgetValues& values = budgetValues(m_ps, m_kind);
    // In order, so each box's change step sees the values loaded before it.
    for (int n = 1; n <= kBudgetBoxes; ++n)
        box(n)->setText(qs(budgetBoxText(values[static_cast<std::size_t>(n)])));
}

// Finds the box by its pointer. 0 means that the object is not one of the boxes; no box has that
// number.
int BudgetWindow::boxNumber(const QObject* object) const {
    for (int n = 1; n <= kBudgetBoxes; ++n)
        if (m_boxes[static_cast<std::size_t>(n)] == object) return n;
    return 0;
}

// Runs on each change of the text, whether typed or set by the program. After a refusal the text
// stays in the box for correction, and the summary boxes keep their figures, as the stored totals
// do.
void BudgetWindow::changeStep(int n) {
    const BudgetChange change = BudgetChangeStep(m_ps, m_kind, n, box(n)->text().toStdString());
    if (!change.accepted) {
        showMessage(qs(m_ps.Prompt));
        return;
    }
    const BudgetValues& values = budgetValues(m_ps, m_kind);
    box(change.totalBox)
        ->setText(qs(budgetTotalText(values[static_cast<std::size_t>(change.totalBox)])));
    box(kResultBox)->setText(qs(budgetTotalText(values[kResultBox])));
}

std::optional<Refusal> BudgetWindow::checkBoxLeft(int n) {
    const BudgetLeave left = BudgetLeaveCheck(m_ps, m_kind, n, box(n)->text().toStdString());
    if (!left.accepted) return Refusal{qs(m_ps.Prompt), nullptr};
    // When this alters the text, as from "1500" to "1,500.00", changeStep() runs again, stores the
    // totals and refreshes the summary boxes.
    box(n)->setText(qs(left.formatted));
    // A zero such as "0" is formatted first and then emptied, so that it looks like a box never
    // filled in.
    if (left.emptyAfter) box(n)->clear();
    return std::nullopt;
}

void BudgetWindow::showMessage(const QString& text) {
    m_services.messages.message(this, text);
}

void BudgetWindow::clearAllEntries() {
    // Must not be left to the boxes: clearing one that is already empty sends no signal, and a
    // value behind it would survive.
    ClearBudget(m_ps, m_kind);
    // The ascending order matters. Clearing a filled entry runs its change step, which writes zero
    // totals into the summary boxes; box 8 comes after all the income boxes, and 37 and 38 after
    // every entry, so these are emptied last and stay empty.
    for (int n = 1; n <= kBudgetBoxes; ++n)
        box(n)->clear();
}

void BudgetWindow::applyResult() {
    // Hands over the text shown and not the stored value, so the main screen gets the figure to
    // two decimals, or an empty text after a clear.
    BudgetApply(m_ps, m_screen, m_kind, box(kResultBox)->text().toStdString());
    // The person wants to see what the result did: the main screen with its new results (or
    // the box at fault) comes to the front; the sheet stays open behind it.
    bringOwnerToFront(*this);
}

void BudgetWindow::printWorksheet() {
    CommonDialog& cdl = *m_dialog;
    preparePrintDialog(cdl);
    // Set before the dialog is shown. Any outcome but Accepted leaves without sending a line to
    // the printer.
    cdl.CancelError = true;
    if (cdl.ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
    // Takes the texts as they stand on the sheet, so the printout matches the screen. Entry 0
    // stays empty, which keeps the index equal to the box number.
    std::array<QString, kBudgetBoxes + 1> texts;
    for (int n = 1; n <= kBudgetBoxes; ++n)
        texts[static_cast<std::size_t>(n)] = box(n)->text();
    printBudget(m_services.printer, m_kind, texts);
}

} // namespace nestwise
