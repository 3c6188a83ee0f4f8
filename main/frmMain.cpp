// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMain.h"

#include "Captions.h"
#include "ContextHelp.h"
#include "EngineText.h"
#include "FileCommands.h"
#include "Layout.h"
#include "LeaveCheck.h"
#include "LeaveChecks.h"
#include "MainPrintout.h"
#include "Messages.h"
#include "PlanTypeSwitch.h"
#include "Projections.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace nestwise {

namespace {

struct EntryRow {
    const char* label;
    const char* caption;
    int labelLeft, labelTop;
    bool twoLines;
    Box box;
    int left, top, width, height;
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
    QRect room;
    bool wrap;
};

// Gives a group of labels one font size at which each caption fits its room, and puts them
// in their places.
void fitLabels(const std::vector<LabelRoom>& group) {
    std::vector<CaptionRoom> rooms;
    for (const LabelRoom& r : group)
        rooms.push_back({r.label, r.label->text(), QSizeF(r.room.size()), r.wrap});
    fitCaptions(rooms);
    for (const LabelRoom& r : group) {
        r.label->setWordWrap(r.wrap);
        r.label->setGeometry(r.room);
    }
}

// The room of a label whose width the layout leaves open: it reaches to the box beside it, and
// is as high as the box or two lines high.
LabelRoom labelRoom(QLabel* label, int left, int top, int right, int boxHeight, bool twoLines) {
    const int width = layout::twips(right) - layout::twips(left) - 3;
    const int height =
        twoLines ? 2 * QFontMetrics(label->font()).lineSpacing() + 2
                 : std::max(layout::twips(boxHeight), QFontMetrics(label->font()).height());
    label->setAlignment((twoLines ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft);
    return {label, QRect(layout::twips(left), layout::twips(top), width, height), twoLines};
}

} // namespace

frmMain::frmMain(PlanState& ps, Services& services, QWidget* parent)
    : QMainWindow(parent), m_ps(ps), m_services(services) {
    InitPlanState(m_ps);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(caption());
    setWindowIcon(QIcon(QStringLiteral(":/nestwise/nestwise-48.png")));
    m_fileDialog = m_services.makeDialog(this);

    buildControls();
    buildMenus();
    setTabOrderChain();

    // Start-up: the first plan type and a monthly frequency; these set no flag.
    m_comType->setCurrentIndex(0);
    planTypeSwitch();
    m_comFreq->setCurrentIndex(m_comFreq->findText(qs(kMonthlyFrequency)));
    connectChangeReaction();
    MarkEstimatesFresh(m_ps);

    assignHelpContexts();
    enableContextHelp(this, *m_fileDialog);

    move(layout::twips(105), layout::twips(690));
    box(Box::txtBal)->setFocus(Qt::OtherFocusReason);
}

frmMain::~frmMain() = default;

QString frmMain::aboutText() {
    const QString lf = QStringLiteral("\n\r");
    QString text = QStringLiteral("Nestwise version " NESTWISE_VERSION) + lf;
    for (const char* line :
         {"A retirement planner: savings to retirement, withdrawals through it.",
          "All figures are estimates; they depend on the rates you enter.",
          "Copyright (C) 2026 the Nestwise developers.",
          "Free software under the GNU General Public License, version 3 or later.",
          "It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law."})
        text += QString::fromLatin1(line) + lf;
    return text;
}

void frmMain::assignHelpContexts() {
    const std::pair<Box, int> boxes[] = {
        {Box::txtBal, 260},    {Box::txtDep, 270},    {Box::txtYDI, 290},
        {Box::txtYrs, 300},    {Box::txtInt, 310},    {Box::txtInf, 320},
        {Box::txtTax, 330},    {Box::txtEndBal, 340}, {Box::txtTrueWorth, 350},
        {Box::txtRYrs, 370},   {Box::txtRInt, 380},   {Box::txtRTax, 400},
        {Box::txtFxdWdr, 410}, {Box::txtVarWdr, 420}, {Box::txtTrueWdr, 500}};
    for (const auto& [b, context] : boxes)
        setHelpContext(box(b), context);
    setHelpContext(m_comType, 250);
    setHelpContext(m_comFreq, 280);
    const std::pair<const char*, int> items[] = {{"New", 30},
                                                 {"Open", 40},
                                                 {"save", 50},
                                                 {"Save_as", 60},
                                                 {"Print", 70},
                                                 {"Exit", 80},
                                                 {"FullScreen", 90},
                                                 {"ReqDepAmt", 100},
                                                 {"SavingsResults", 110},
                                                 {"mnuSavingsReport", 120},
                                                 {"mnuWithdrawalReport", 130},
                                                 {"mnuSavCumData", 140},
                                                 {"mnuSavYearlyData", 150},
                                                 {"mnuWdrCumData", 160},
                                                 {"mnuWdrYrData", 170},
                                                 {"mnuSavAndWdr", 180},
                                                 {"mnuSavAndWdrYearlyData", 190},
                                                 {"VarDeps", 200},
                                                 {"VarYDIs", 210},
                                                 {"VarInts", 220},
                                                 {"VarTaxes", 240},
                                                 {"PreRetirementBudget", 305},
                                                 {"RetirementBudget", 307}};
    for (const auto& [name, context] : items)
        if (QAction* a = action(QString::fromLatin1(name))) setHelpContext(a, context);
}

QString frmMain::caption() {
    return QStringLiteral("$$$ Nestwise $$$                      Main Screen");
}

void frmMain::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    central->setFixedSize(layout::twips(9540), layout::twips(5850));
    central->setPalette(layout::windowPalette());
    central->setAutoFillBackground(true);
    central->setFont(layout::arialFont(12, true));
    setCentralWidget(central);

    auto* banner = makeLabel(central, "Label1", QStringLiteral("$$$ Nestwise $$$"),
                             layout::sansFont(13.5, true));
    banner->setGeometry(layout::twipsRect(2880, 0, 3735, 375));
    banner->setAlignment(Qt::AlignCenter);
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::WindowText, layout::blue());
    banner->setPalette(bannerPalette);

    auto* hint = makeLabel(
        central, "Label4",
        QStringLiteral("Use Tab key to navigate forward and Shift/Tab to navigate backwards or use "
                       "the mouse to click in any entry box.  Position arrow over any box or "
                       "highlight any menu item and press F1 to obtain specific help.  Select "
                       "Help on the menu bar to view all help topics."),
        layout::sansFont(8.25, false));
    // The hint fills the room between the banner and the estimates frame.
    fitLabels({{hint, layout::twipsRect(240, 360, 9255, 840 - 360), true}});

    auto* frame1 = new QGroupBox(
        QStringLiteral(
            "Enter estimates.  Press F2 to compute results or F3 to compute deposit amount."),
        central);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFont(layout::sansFont(9.75, true));
    frame1->setGeometry(layout::twipsRect(120, 840, 9375, 2415));

    auto* frame2 = new QGroupBox(QStringLiteral("Calculation Results"), central);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFont(layout::sansFont(9.75, true));
    frame2->setGeometry(layout::twipsRect(120, 3480, 9375, 2295));

    const QFont labelFont = layout::sansFont(8.25, true);
    const QFont entryFont = layout::sansFont(8.25, false);
    const QPalette entryPalette = layout::boxPalette(layout::turquoise());
    const QPalette resultPalette = layout::boxPalette(layout::yellow());

    auto makeBox = [&](QWidget* parent, Box which, const QRect& place, const QFont& font,
                       const QPalette& palette) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(qs(boxName(which)));
        edit->setGeometry(place);
        edit->setFont(font);
        edit->setPalette(palette);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setTextMargins(0, 0, 0, 0);
        m_boxes[static_cast<int>(which)] = edit;
        return edit;
    };

    // Row 1 and 2 lists.
    auto* typeLabel = makeLabel(frame1, "Label2", QStringLiteral("Type of Savings"), labelFont);
    std::vector<LabelRoom> entryLabels{labelRoom(typeLabel, 120, 480, 1440, 315, false)};
    m_comType = new QComboBox(frame1);
    m_comType->setObjectName(QStringLiteral("comType"));
    m_comType->setAccessibleName(QStringLiteral("Type of Savings"));
    m_comType->setFont(entryFont);
    for (auto t : kPlanTypes)
        m_comType->addItem(qs(t));
    m_comType->setGeometry(layout::twipsRect(1440, 480, 1935, 315));

    auto* freqLabel =
        makeLabel(frame1, "Label3", QStringLiteral("Number of Deposits per Year"), labelFont);
    entryLabels.push_back(labelRoom(freqLabel, 120, 960, 2520, 315, false));
    m_comFreq = new QComboBox(frame1);
    m_comFreq->setObjectName(QStringLiteral("comFreq"));
    m_comFreq->setAccessibleName(QStringLiteral("Number of Deposits per Year"));
    m_comFreq->setFont(entryFont);
    for (auto f : kFrequencies)
        m_comFreq->addItem(qs(f));
    m_comFreq->setGeometry(layout::twipsRect(2520, 960, 855, 315));

    for (const EntryRow& row : kEntries) {
        auto* label = makeLabel(frame1, row.label, QString::fromLatin1(row.caption), labelFont);
        entryLabels.push_back(
            labelRoom(label, row.labelLeft, row.labelTop, row.left, row.height, row.twoLines));
        auto* edit =
            makeBox(frame1, row.box, layout::twipsRect(row.left, row.top, row.width, row.height),
                    entryFont, entryPalette);
        edit->setText(qs(defaultEntryText(row.box)));
        edit->setAccessibleName(label->text().trimmed());
        label->setBuddy(edit);
        if (row.percent) {
            const bool wide = row.left + row.width > 7000;
            auto* pct = makeLabel(
                frame1, "", row.box == Box::txtRInt ? QStringLiteral("% ") : QStringLiteral("%"),
                layout::sansFont(9.75, true));
            pct->setObjectName(qs(boxName(row.box)) + QStringLiteral("Percent"));
            pct->move(layout::twips(wide ? 9000 : 6480), layout::twips(row.top));
            pct->adjustSize();
        }
    }

    fitLabels(entryLabels);
    fitListItems(m_comType);
    fitListItems(m_comFreq);

    std::vector<LabelRoom> resultLabels;
    for (const ResultRow& row : kResults) {
        auto* label = makeLabel(frame2, row.label, QString::fromLatin1(row.caption), labelFont);
        const bool buyingPower = row.box == Box::txtTrueWdr;
        resultLabels.push_back(labelRoom(label, row.labelLeft,
                                         buyingPower ? row.labelTop - 60 : row.labelTop, row.left,
                                         0, buyingPower));
        if (buyingPower) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit =
            makeBox(frame2, row.box, layout::twipsRect(row.left, row.top, row.width, row.height),
                    buyingPower ? layout::sansFont(9.75, true) : layout::sansFont(8.25, true),
                    resultPalette);
        edit->setAccessibleName(label->text().trimmed());
        if (!buyingPower) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
        }
    }

    fitLabels(resultLabels);

    // Boxes checked when they are left, by the engine's rule.
    m_leaveChecks =
        new LeaveChecks(this, m_services.messages, [this](QWidget* left) -> std::optional<Refusal> {
            const auto at = std::find(m_boxes.begin(), m_boxes.end(), left);
            if (at == m_boxes.end()) return std::nullopt;
            const auto b = static_cast<Box>(at - m_boxes.begin());
            const std::optional<Box> fault = CheckBoxLeft(m_ps, m_screen, b);
            if (!fault) return std::nullopt;
            return Refusal{qs(m_ps.Prompt), box(*fault)};
        });
    for (Box b : kCheckedWhenLeft)
        m_leaveChecks->watch(box(b));
}

void frmMain::buildMenus() {
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    auto addMenu = [bar](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                          QKeySequence key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(action);
        return action;
    };
    // Items whose windows and commands are not part of the program yet stay visible but off.
    auto pending = [](QAction* action) { action->setEnabled(false); };

    QMenu* file = addMenu("File", QStringLiteral("&File"));
    struct FileItem {
        const char* name;
        const char* caption;
        void (*command)(frmMain&);
    };
    const FileItem fileItems[] = {{"New", "&New", fileNew},
                                  {"Open", "&Open", fileOpen},
                                  {"save", "&Save", fileSave},
                                  {"Save_as", "S&ave as", fileSaveAs},
                                  {"Print", "&Print", printMainScreen},
                                  {"Exit", "E&xit", fileExit}};
    for (const FileItem& item : fileItems) {
        auto command = item.command;
        connect(addItem(file, item.name, QString::fromLatin1(item.caption)), &QAction::triggered,
                this, [this, command] { command(*this); });
    }

    QMenu* compute = addMenu("ComputeResults", QStringLiteral("Compute Results"));
    connect(addItem(compute, "FullScreen", QStringLiteral("Compute Withdrawals"),
                    QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, &frmMain::computeBothProjections);
    connect(addItem(compute, "ReqDepAmt", QStringLiteral("Compute Deposit Amount"),
                    QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &frmMain::computeDepositAmount);

    QMenu* explain = addMenu("ExplainResults", QStringLiteral("Explain Results"));
    pending(addItem(explain, "SavingsResults", QStringLiteral("Explain Results"),
                    QKeySequence(Qt::Key_F4)));

    QMenu* reports = addMenu("Reports", QStringLiteral("Reports"));
    pending(addItem(reports, "mnuSavingsReport", QStringLiteral("Savings Report"),
                    QKeySequence(Qt::Key_F5)));
    pending(addItem(reports, "mnuWithdrawalReport", QStringLiteral("Withdrawal Report"),
                    QKeySequence(Qt::Key_F6)));

    QMenu* graphs = addMenu("Graphs", QStringLiteral("Graphs"));
    for (auto [name, cap] : {std::pair{"mnuSavCumData", "Savings Cumulative Data"},
                             {"mnuSavYearlyData", "Savings Yearly Data"},
                             {"mnuWdrCumData", "Withdrawal Cumulative Data"},
                             {"mnuWdrYrData", "Withdrawal Yearly Data"},
                             {"mnuSavAndWdr", "Savings and Withdrawals Cumulative Data"},
                             {"mnuSavAndWdrYearlyData", "Savings and Withdrawals Yearly Data"}})
        pending(addItem(graphs, name, QString::fromLatin1(cap)));

    QMenu* variable = addMenu("VarEnt", QStringLiteral("&Variable Entries"));
    pending(addItem(variable, "VarDeps", QStringLiteral("Deposits")));
    pending(addItem(variable, "VarYDIs", QStringLiteral("Yearly Deposit Increases")));
    pending(addItem(variable, "VarInts", QStringLiteral("Interest Rates")));
    // "Tax Rates" refuses by itself while the plan has no pre-retirement tax.
    connect(addItem(variable, "VarTaxes", QStringLiteral("Tax Rates")), &QAction::triggered, this,
            [this] { runCommand(QStringLiteral("VarTaxes")); });

    QMenu* budgets = addMenu("Budgets", QStringLiteral("&Budgets"));
    pending(addItem(budgets, "PreRetirementBudget", QStringLiteral("Current Budget")));
    pending(addItem(budgets, "RetirementBudget", QStringLiteral("Retirement Budget")));

    QMenu* help = addMenu("Help", QStringLiteral("&Help"));
    connect(addItem(help, "Topics", QStringLiteral("Help &Topics")), &QAction::triggered, this,
            [this] { showHelp(*m_fileDialog, 0); });
    connect(addItem(help, "About", QStringLiteral("&About")), &QAction::triggered, this,
            [this] { message(aboutText()); });
}

void frmMain::setTabOrderChain() {
    QWidget* chain[] = {box(Box::txtBal),  box(Box::txtInf),  m_comFreq,
                        box(Box::txtDep),  box(Box::txtYDI),  box(Box::txtYrs),
                        box(Box::txtInt),  box(Box::txtTax),  box(Box::txtRYrs),
                        box(Box::txtRInt), box(Box::txtRTax), box(Box::txtTrueWdr),
                        m_comType};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
    QWidget::setTabOrder(m_comType, box(Box::txtBal));
}

void frmMain::connectChangeReaction() {
    for (int i = 0; i < kBoxCount; ++i) {
        if (!isEntryBox(static_cast<Box>(i))) continue;
        connect(m_boxes[i], &QLineEdit::textChanged, this, [this] { OnEstimateChanged(m_ps); });
    }
    connect(m_comFreq, &QComboBox::currentIndexChanged, this, [this] { OnEstimateChanged(m_ps); });
    connect(m_comType, &QComboBox::currentIndexChanged, this, [this] {
        OnEstimateChanged(m_ps);
        planTypeSwitch();
    });
}

QComboBox* frmMain::combo(Combo which) const {
    return which == Combo::comType ? m_comType : m_comFreq;
}

void frmMain::planTypeSwitch() {
    const std::optional<TaxBoxes> on = PlanTypeSwitch(m_ps, m_screen);
    if (!on) {
        message(qs(msg::kSelectPlanType));
        return;
    }
    box(Box::txtTax)->setEnabled(on->tax);
    box(Box::txtRTax)->setEnabled(on->rtax);
}

QAction* frmMain::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void frmMain::setCommand(const QString& actionName, std::function<void()> command) {
    QAction* item = action(actionName);
    if (!item) return;
    const bool connectNow =
        m_commands.find(actionName) == m_commands.end() && actionName != QLatin1String("VarTaxes");
    m_commands[actionName] = std::move(command);
    item->setEnabled(true);
    if (connectNow)
        connect(item, &QAction::triggered, this, [this, actionName] { runCommand(actionName); });
}

void frmMain::runCommand(const QString& actionName) {
    if (actionName == QLatin1String("VarTaxes") && !box(Box::txtTax)->isEnabled()) {
        message(qs(msg::kNoPreRetirementTax));
        return;
    }
    if (actionName.startsWith(QLatin1String("Var"))) m_ps.VarFormExit.clear();
    const auto it = m_commands.find(actionName);
    if (it != m_commands.end() && it->second) it->second();
}

bool frmMain::computeResults() {
    return ComputeResults(m_ps, m_screen);
}

void frmMain::message(const QString& text) {
    m_services.messages.message(this, text);
}

Answer frmMain::question(const QString& text) {
    return m_services.messages.question(this, text);
}

void frmMain::endProgram() {
    if (m_endProgram)
        m_endProgram();
    else
        QCoreApplication::exit(0);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!fileCloseRequested(*this)) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main screen ends the program, whatever other windows are open.
    QTimer::singleShot(0, this, [this] { endProgram(); });
}

void frmMain::computeBothProjections() {
    computeResults();
}

void frmMain::computeDepositAmount() {
    ComputeDepositAmount(m_ps, m_screen);
}

std::string frmMain::Fields::text(Box which) const {
    return m_window.box(which)->text().toStdString();
}

void frmMain::Fields::setText(Box which, std::string_view text) {
    m_window.box(which)->setText(qs(text));
}

std::string frmMain::Fields::selectedText(Combo which) const {
    return m_window.combo(which)->currentText().toStdString();
}

void frmMain::Fields::select(Combo which, std::string_view text) {
    QComboBox* list = m_window.combo(which);
    const int index = list->findText(qs(text));
    if (which == Combo::comType && list->currentIndex() == index)
        m_window.planTypeSwitch();
    else
        list->setCurrentIndex(index); // the change reaction runs the plan-type switch
}

bool frmMain::Fields::isEnabled(Box which) const {
    return m_window.box(which)->isEnabled();
}

void frmMain::Fields::setFocus(Box which) {
    m_window.box(which)->setFocus(Qt::OtherFocusReason);
}

void frmMain::Fields::showPrompt(const std::string& text) {
    m_window.message(qs(text));
}

} // namespace nestwise
