// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's layout: the two frames with their labels, boxes and lists in the places
// the layout gives them in twips, the captions fitted, and the tab order.
#include "frmMain.h"

#include "Captions.h"
#include "EngineText.h"
#include "Layout.h"
#include "LeaveCheck.h"
#include "LeaveChecks.h"
#include "WholeFigures.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace nestwise {

namespace {

// One caption with its entry box. The label has a place but no width, because labelRoom lets it
// run up to the left edge of the box; width and height are those of the box.
struct EntryRow {
    const char* label;
    const char* caption;
    int labelLeft, labelTop;
    // The caption wraps onto two lines. Such rows set labelTop 120 twips above the box, for
    // instance 840 against 960 for the yearly increase, so that the two lines stand beside it.
    bool twoLines;
    Box box;
    int left, top, width, height;
    // A percent sign is placed at the right end of the box.
    bool percent;
};

// The entries of the estimates frame, positions relative to the frame, in twips.
constexpr EntryRow kEntries[] = {
    {"Label6", "Current Balance   $", 3480, 480, false, Box::txtBal, 4920, 480, 1575, 285, false},
    {"Label17", "Inflation Rate", 6960, 480, false, Box::txtInf, 8040, 480, 975, 285, true},
    {"Label7", "Deposit Amount    $", 3480, 960, false, Box::txtDep, 4920, 960, 1575, 285, false},
    {"Label8", "Yearly Deposit Increase", 6960, 840, true, Box::txtYDI, 8040, 960, 975, 285, true},
    {"Label10", "Years of saving:", 840, 1440, false, Box::txtYrs, 2520, 1440, 855, 285, false},
    {"Label13", "Pre-retirement Interest Rate", 3480, 1440, false, Box::txtInt, 5520, 1440, 975,
     285, true},
    {"lblTax", "Pre-retirement Tax Rate", 6960, 1320, true, Box::txtTax, 8040, 1440, 975, 285,
     true},
    {"Label31", "Years of Withdrawing", 840, 1920, false, Box::txtRYrs, 2520, 1920, 855, 285,
     false},
    {"Label25", "Retirement Interest Rate", 3480, 1920, false, Box::txtRInt, 5520, 1920, 975, 285,
     true},
    {"lblRTax", "Retirement Tax Rate", 6960, 1800, true, Box::txtRTax, 8040, 1920, 975, 285, true},
};

// One caption with its result box, laid out as in EntryRow. There is no field for two lines:
// buildControls treats the txtTrueWdr row as the one that wraps.
struct ResultRow {
    const char* label;
    const char* caption;
    int labelLeft, labelTop;
    Box box;
    int left, top, width, height;
};

// The results frame, positions relative to the frame, in twips.
constexpr ResultRow kResults[] = {
    {"Label20", "Balance Available For Retirement   $", 120, 600, Box::txtEndBal, 2760, 480, 1695,
     375},
    {"Label22", "True Worth of Balance      $", 5520, 600, Box::txtTrueWorth, 7560, 480, 1575, 375},
    {"Label33", "Fixed Monthly Withdrawal Amount  $", 120, 1200, Box::txtFxdWdr, 2760, 1080, 1695,
     375},
    {"Label34", "Variable Withdrawal During First Year   $", 4680, 1200, Box::txtVarWdr, 7560, 1080,
     1575, 375},
    {"Label35",
     " Monthly Buying Power  (Variable withdrawals adjusted for taxes and inflation)    $", 1800,
     1680, Box::txtTrueWdr, 7560, 1680, 1575, 360},
};

// The parent owns the label. The name may be empty when the caller sets one afterwards, as the
// percent signs do.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QFont& font) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAccessibleName(caption);
    return label;
}

// A caption and the room the layout gives it.
struct LabelRoom {
    QLabel* label;
    // In pixels, relative to the label's parent.
    QRect room;
    bool wrap;
};

// Gives a group of labels one font size at which each caption fits its room, and puts them
// in their places.
void fitLabels(const std::vector<LabelRoom>& group) {
    // The captions are taken from the labels themselves, so a label must have its final text
    // before it comes here.
    std::vector<CaptionRoom> rooms;
    rooms.reserve(group.size());
    for (const LabelRoom& r : group)
        rooms.push_back({r.label, r.label->text(), QSizeF(r.room.size()), r.wrap});
    fitCaptions(rooms);
    for (const LabelRoom& r : group) {
        // The same wrap flag that the fit was given; with another one the lines would break
        // differently from how they were measured.
        r.label->setWordWrap(r.wrap);
        r.label->setGeometry(r.room);
    }
}

// The room of a label whose width the layout leaves open: it reaches to the box beside it, and
// is as high as the box or two lines high.
LabelRoom labelRoom(QLabel* label, int left, int top, int right, int boxHeight, bool twoLines) {
    // Both edges are converted before they are subtracted, so the label ends 3 pixels short of the
    // pixel where the box really starts, whatever the rounding. A caption from 3480 to 4920 twips
    // spans 1440 twips, one inch; at 96 pixels to the inch that would be 96 pixels, and 93 for the
    // label.
    const int width = layout::twips(right) - layout::twips(left) - 3;
    // The height is measured with the font the label has now, so the font must be set first. With
    // a boxHeight of 0, as for the results, a single line gets the height of its font. For two
    // lines boxHeight plays no part.
    const int height =
        twoLines ? 2 * QFontMetrics(label->font()).lineSpacing() + 2
                 : std::max(layout::twips(boxHeight), QFontMetrics(label->font()).height());
    // A single line is centred so that it stands level with the middle of a box of the same
    // height, while two lines start at the top of their room.
    label->setAlignment((twoLines ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft);
    return {label, QRect(layout::twips(left), layout::twips(top), width, height), twoLines};
}

} // namespace

// Creates the widgets from the top of the window down, then the leave checks. The order matters:
// labels are collected first and fitted as a group, and the checks come last because they look
// boxes up in m_boxes, which makeBox fills. Widgets are children of the window, the client area or
// a frame, and Qt deletes them with it.
void frmMain::buildControls() {
    // The whole window, its menu bar included, in the program's colours.
    setPalette(layout::windowPalette());
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    // The size is fixed because everything inside has absolute places. The results frame is the
    // lowest, ending at 3480 + 2295 = 5775 twips of the 5850.
    central->setFixedSize(layout::twips(9540), layout::twips(5850));
    central->setPalette(layout::windowPalette());
    // A plain child widget does not paint its own background from its palette unless this is set.
    central->setAutoFillBackground(true);
    central->setFont(layout::sansFont(12, true));
    setCentralWidget(central);

    auto* banner = makeLabel(central, "Label1", QStringLiteral("$$$ Nestwise $$$"),
                             layout::narrowSansFont(13.5, true));
    banner->setGeometry(layout::twipsRect(2880, 0, 3735, 375));
    banner->setAlignment(Qt::AlignCenter);
    // A copy of the banner's palette with one colour changed, so that the other colours stay those
    // of the window.
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::WindowText, layout::blue());
    banner->setPalette(bannerPalette);

    auto* hint = makeLabel(
        central, "Label4",
        QStringLiteral("Use Tab key to navigate forward and Shift/Tab to navigate backwards or use "
                       "the mouse to click in any entry box.  Position arrow over any box or "
                       "highlight any menu item and press F1 to obtain specific help.  Select "
                       "Help on the menu bar to view all help topics."),
        layout::narrowSansFont(8.25, false));
    // The hint fills the room between the banner and the estimates frame.
    fitLabels({{hint, layout::twipsRect(240, 360, 9255, 840 - 360), true}});

    auto* frame1 = new QGroupBox(
        QStringLiteral(
            "Enter estimates.  Press F2 to compute results or F3 to compute deposit amount."),
        central);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFont(layout::narrowSansFont(9.75, true));
    frame1->setGeometry(layout::twipsRect(120, 840, 9375, 2415));

    auto* frame2 = new QGroupBox(QStringLiteral("Calculation Results"), central);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFont(layout::narrowSansFont(9.75, true));
    frame2->setGeometry(layout::twipsRect(120, 3480, 9375, 2295));

    // Only the starting font of the captions: fitLabels settles the size of each group once all of
    // its labels exist.
    const QFont labelFont = layout::narrowSansFont(8.25, true);
    const QFont entryFont = layout::narrowSansFont(8.25, false);
    const QPalette entryPalette = layout::boxPalette(layout::turquoise());
    const QPalette resultPalette = layout::boxPalette(layout::yellow());

    // Makes a box and records it in m_boxes. It serves entries and results alike; what differs,
    // such as the starting text or read-only, is set by the caller.
    auto makeBox = [&](QWidget* parent, Box which, const QRect& place, const QFont& font,
                       const QPalette& palette) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(qs(boxName(which)));
        edit->setGeometry(place);
        edit->setFont(font);
        edit->setPalette(palette);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setTextMargins(0, 0, 0, 0);
        // The index must be the enum value, since the leave check below turns a position in
        // m_boxes back into a Box.
        m_boxes[static_cast<int>(which)] = edit;
        return edit;
    };

    // Row 1 and 2 lists.
    auto* typeLabel = makeLabel(frame1, "Label2", QStringLiteral("Type of Savings"), labelFont);
    // The captions of the two lists join the same group as those of the boxes, so the whole
    // estimates frame ends up with one caption size. The right edge passed, 1440, is the left edge
    // of the list.
    std::vector<LabelRoom> entryLabels{labelRoom(typeLabel, 120, 480, 1440, 315, false)};
    m_comType = new QComboBox(frame1);
    m_comType->setObjectName(QStringLiteral("comType"));
    m_comType->setAccessibleName(QStringLiteral("Type of Savings"));
    m_comType->setFont(entryFont);
    for (auto t : kPlanTypes)
        m_comType->addItem(qs(t));
    m_comType->setGeometry(layout::twipsRect(1440, 480, 1935, 315));
    typeLabel->setBuddy(m_comType);

    auto* freqLabel =
        makeLabel(frame1, "Label3", QStringLiteral("Number of Deposits per Year"), labelFont);
    entryLabels.push_back(labelRoom(freqLabel, 120, 960, 2520, 315, false));
    m_comFreq = new QComboBox(frame1);
    m_comFreq->setObjectName(QStringLiteral("comFreq"));
    m_comFreq->setAccessibleName(QStringLiteral("Number of Deposits per Year"));
    m_comFreq->setFont(entryFont);
    for (const DepositFrequency& f : kDepositFrequencies)
        m_comFreq->addItem(qs(f.text));
    m_comFreq->setGeometry(layout::twipsRect(2520, 960, 855, 315));
    freqLabel->setBuddy(m_comFreq);

    for (const EntryRow& row : kEntries) {
        auto* label = makeLabel(frame1, row.label, QString::fromLatin1(row.caption), labelFont);
        entryLabels.push_back(
            labelRoom(label, row.labelLeft, row.labelTop, row.left, row.height, row.twoLines));
        auto* edit =
            makeBox(frame1, row.box, layout::twipsRect(row.left, row.top, row.width, row.height),
                    entryFont, entryPalette);
        // The starting text goes in before the leave checks exist, so setting it cannot set one
        // off.
        edit->setText(qs(defaultEntryText(row.box)));
        edit->setAccessibleName(label->text().trimmed());
        label->setBuddy(edit);
        if (row.percent) {
            // Tells the right-hand column from the middle one by the right edge of the box. The
            // inflation box ends at 8040 + 975 = 9015, over 7000, so its sign goes to 9000; the
            // interest box ends at 5520 + 975 = 6495 and its sign goes to 6480.
            const bool wide = row.left + row.width > 7000;
            auto* pct = makeLabel(
                frame1, "", row.box == Box::txtRInt ? QStringLiteral("% ") : QStringLiteral("%"),
                layout::narrowSansFont(9.75, true));
            // Named after its box, for example the box's name followed by "Percent", in place of
            // the empty name given above.
            pct->setObjectName(qs(boxName(row.box)) + QStringLiteral("Percent"));
            pct->move(layout::twips(wide ? 9000 : 6480), layout::twips(row.top));
            // No layout manages the sign, so it has to take its size from its text here. It is not
            // in entryLabels and keeps its own font size.
            pct->adjustSize();
        }
    }

    // Only now does the group hold every caption of the frame. Fitting inside the loop would give
    // the labels differing sizes.
    fitLabels(entryLabels);
    fitListItems(m_comType);
    fitListItems(m_comFreq);

    std::vector<LabelRoom> resultLabels;
    for (const ResultRow& row : kResults) {
        auto* label = makeLabel(frame2, row.label, QString::fromLatin1(row.caption), labelFont);
        // The buying power row is the exception throughout this loop: its caption wraps, starts 60
        // twips higher than the table says (1680 - 60 = 1620), is aligned right and has a larger
        // font in its box.
        const bool buyingPower = row.box == Box::txtTrueWdr;
        resultLabels.push_back(labelRoom(label, row.labelLeft,
                                         buyingPower ? row.labelTop - 60 : row.labelTop, row.left,
                                         0, buyingPower));
        // Must follow labelRoom, which sets a left alignment of its own.
        if (buyingPower) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = makeBox(
            frame2, row.box, layout::twipsRect(row.left, row.top, row.width, row.height),
            buyingPower ? layout::narrowSansFont(9.75, true) : layout::narrowSansFont(8.25, true),
            resultPalette);
        // Trimming drops the blank that the buying power caption starts with.
        edit->setAccessibleName(label->text().trimmed());
        keepFiguresWhole(edit);
        // The other four results cannot be typed in and are passed over by Tab, though a click
        // still gives them the focus. txtTrueWdr gets neither setting here and has a place in
        // setTabOrderChain.
        if (!buyingPower) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
        }
    }

    fitLabels(resultLabels);

    // Boxes checked when they are left, by the engine's rule.
    m_leaveChecks =
        new LeaveChecks(this, m_services.messages, [this](QWidget* left) -> std::optional<Refusal> {
            // Finds the box by its pointer; its position in m_boxes is its Box value. A widget
            // that is not one of the boxes has nothing to be refused for.
            const auto at = std::find(m_boxes.begin(), m_boxes.end(), left);
            if (at == m_boxes.end()) return std::nullopt;
            const auto b = static_cast<Box>(at - m_boxes.begin());
            // The box at fault need not be the one that was left, so the refusal names the box the
            // check returns, with the text found in Prompt.
            const std::optional<Box> fault = CheckBoxLeft(m_ps, m_screen, b);
            if (!fault) return std::nullopt;
            return Refusal{qs(m_ps.Prompt), box(*fault)};
        });
    for (Box b : kCheckedWhenLeft)
        m_leaveChecks->watch(box(b));
}

// Sets the Tab order apart from the order in which the widgets were created. It needs
// buildControls to have run. The plan type list, first on the screen, comes last in the chain.
void frmMain::setTabOrderChain() {
    QWidget* chain[] = {box(Box::txtBal),  box(Box::txtInf),  m_comFreq,
                        box(Box::txtDep),  box(Box::txtYDI),  box(Box::txtYrs),
                        box(Box::txtInt),  box(Box::txtTax),  box(Box::txtRYrs),
                        box(Box::txtRInt), box(Box::txtRTax), box(Box::txtTrueWdr),
                        m_comType};
    // setTabOrder puts its second widget straight after its first, so the pairs must be linked
    // from front to back. The 13 widgets make 12 pairs.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
    // Closes the ring: after the plan type list, Tab goes to the balance box again.
    QWidget::setTabOrder(m_comType, box(Box::txtBal));
}

// Any value other than Combo::comType gives the deposit frequency list. The pointers are set in
// buildControls, so ask only after it has run.
QComboBox* frmMain::combo(Combo which) const {
    return which == Combo::comType ? m_comType : m_comFreq;
}

} // namespace nestwise
