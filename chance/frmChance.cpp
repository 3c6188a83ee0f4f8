// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmChance.h"

#include "ChanceCharts.h"
#include "ChanceEntries.h"
#include "ChanceTexts.h"
#include "ChanceWorkbook.h"
#include "ClearOfResults.h"
#include "HelpContexts.h"
#include "HistoryFile.h"
#include "MainCommands.h"
#include "SaveChosenFile.h"

#include "ContextHelp.h"
#include "EngineText.h"
#include "Format.h"
#include "GraphChart.h"
#include "PlanState.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <random>

namespace nestwise {

namespace {

namespace help = helpcontext::chance;

using chancetext::count;
using chancetext::money;
// The withdrawal box's text for the plan's own withdrawal: the amount to the cent, ungrouped.
QString cents(double v) {
    return qs(formatNumber(v, "0.00"));
}

// Two 32-bit values are joined into 64 bits, then reduced to 0 .. 999999999999, so the seed shown
// in the box has at most twelve digits.
std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 | device()) % 1000000000000ULL;
}

// The colour of results that no longer answer for the window's entries, as the main screen
// dims its own.
const QColor kDimmed(128, 128, 128);

const char* const kNoHistoryFile = "Choose a history file first.";

// The window is a window to assistive technology, as a dialog is, not a filler inside one.
QAccessibleInterface* chanceWindowAccessible(const QString& className, QObject* object) {
    // Qt offers the factory objects of every class, so anything but this window gets a null
    // answer, which leaves the object to the other factories.
    if (className != QLatin1String("nestwise::frmChance") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

// The withdrawal that lasts in every trial, the lowest of the trials' own; with every starting
// year, the year whose start gives it.
QString worstCase(const chance::ChanceResult& r, const chance::ChanceOptions& o,
                  double buyingPower) {
    QString text = QStringLiteral("in every trial: %1 (%2 today after tax)")
                       .arg(money(r.worst), money(buyingPower));
    // The start is printed with up to ten significant digits, so a whole year such as 1929 shows
    // no decimals and a fractional one keeps them.
    if (o.source == chance::Source::EveryStart && r.trials > 0)
        text += QStringLiteral(", the worst start being %1")
                    .arg(QString::number(r.worstStart, 'g', 10));
    return text;
}

} // namespace

// Builds the widgets first, then connects them, then fills them from the main screen's plan. The
// order matters: the connections and followPlan() use widgets that buildEntries(), buildResults()
// and buildCharts() make, and showResult() needs the labels and charts in place to show the empty
// state.
frmChance::frmChance(const MainSite& site)
    : QWidget(&site.window, Qt::Dialog), m_site(site), m_services(site.services), m_ps(site.ps) {
    // A function-local static, so the factory is installed once for the process however often the
    // window is opened.
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(chanceWindowAccessible);
        return true;
    }();
    (void)accessibleAsWindow;
    setObjectName(QStringLiteral("frmChance"));
    // Closing deletes the window, so it has to live on the heap; the destructor then ends a run
    // still in progress.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    setAccessibleName(caption());
    m_dialog = m_services.makeDialog(this);
    // Room for the answer across the top and a table of some rows, within the screen, with the
    // window manager's frame (its borders and title bar) still on the screen too.
    const QRect room =
        site.window.screen() ? site.window.screen()->availableGeometry() : QRect(0, 0, 1280, 900);
    // On a screen with 1366 x 768 available this gives 1120 x 728: the width is at its cap, while
    // the height gives up 40 for the frame.
    resize(std::min(1120, room.width() - 16), std::min(860, room.height() - 40));

    // The answer across the top; under it the entries beside what the answer rests on: the
    // lines behind the answer over the charts and tables.
    m_answer = new QLabel(this);
    m_answer->setObjectName(QStringLiteral("lblAnswer"));
    m_answer->setWordWrap(true);
    m_answer->setTextFormat(Qt::PlainText);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setHelpContext(m_answer, help::kResults);
    QFont large = m_answer->font();
    large.setPointSizeF(large.pointSizeF() * 1.7);
    large.setBold(true);
    m_answer->setFont(large);

    auto* grid = new QGridLayout;
    int row = 0;
    buildEntries(grid, row);
    grid->setRowStretch(row, 1); // the entries keep their height, the rest goes below them
    auto* results = new QGridLayout;
    row = 0;
    buildResults(results, row);

    auto* top = new QVBoxLayout(this);
    top->addWidget(m_answer);
    auto* below = new QHBoxLayout;
    auto* left = new QWidget(this);
    left->setLayout(grid);
    below->addWidget(left, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(results);
    m_today = new QCheckBox(QStringLiteral("Today's &dollars"), this);
    m_today->setObjectName(QStringLiteral("chkToday"));
    m_today->setAccessibleName(QStringLiteral("Today's dollars"));
    m_today->setToolTip(QStringLiteral("Show the balance in today's dollars, not future dollars"));
    setHelpContext(m_today, help::kFan);
    right->addWidget(m_today);
    right->addWidget(buildCharts(), 1);
    below->addLayout(right, 1);
    top->addLayout(below, 1);

    connectControls();
    watchMainScreen();
    setHelpContext(this, help::kWindow);
    enableContextHelp(this, *m_dialog);
    followPlan(takePlan());
    updateSource();
    updateSpending();
    showResult();
    placeClearOfResults(*this, site.window);
    m_trials->setFocus(Qt::OtherFocusReason);
}

void frmChance::connectControls() {
    connect(m_run, &QPushButton::clicked, this, &frmChance::run);
    connect(m_cancelButton, &QPushButton::clicked, this, &frmChance::cancel);
    connect(m_newSeed, &QPushButton::clicked, this,
            [this] { m_seed->setText(QString::number(freshSeed())); });
    // The plan's own withdrawal differs between a fixed and a growing rule, so the box is filled
    // again. followPlan() takes its argument by value, so m_latest is copied before it is moved
    // back into itself.
    connect(m_rule, &QComboBox::currentIndexChanged, this, [this] {
        updateSpending();
        followPlan(m_latest);
    });
    connect(m_income, &QLineEdit::textChanged, this, &frmChance::updateSpending);
    connect(m_source, &QComboBox::currentIndexChanged, this, &frmChance::updateSource);
    connect(m_historyWay, &QComboBox::currentIndexChanged, this, &frmChance::updateSource);
    connect(m_browse, &QPushButton::clicked, this, &frmChance::chooseHistoryFile);
    // Only these three depend on the choice of dollars; the spending table is in today's dollars
    // either way, and the curve is drawn without the check box.
    connect(m_today, &QCheckBox::toggled, this, [this] {
        fillTable();
        drawFan();
        drawHistogram();
    });
    connect(child<QPushButton>("cmdCopyValues"), &QPushButton::clicked, this,
            &frmChance::copyValues);
    connect(child<QAction>("actCopyValues"), &QAction::triggered, this, &frmChance::copyValues);
    connect(child<QPushButton>("cmdSaveValues"), &QPushButton::clicked, this,
            &frmChance::saveValues);
    connect(child<QAction>("actSaveValues"), &QAction::triggered, this, &frmChance::saveValues);
    connect(child<QPushButton>("cmdPrint"), &QPushButton::clicked, this, &frmChance::print);
    // Escape during a run stops the run and leaves the window open; pressed again once the run has
    // ended, it closes the window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { running() ? cancel() : (void)close(); });
}

// Ties the results to the main screen: an edit there marks them out of date, and a fresh
// computation there hands this window the new plan. The connections have this window as their
// context, so Qt drops them when it is destroyed.
void frmChance::watchMainScreen() {
    QWidget& main = m_site.window;
    // A change of an estimate makes the result on screen answer for a plan that is gone.
    auto changed = [this] {
        // While run() has the main screen compute, any changes to the boxes come from the
        // computation and not from the person, so they do not count as a change of plan.
        if (m_computing) return;
        // The result this run will give is not there yet, so the change is remembered, and
        // finished() marks the new result as out of date from the start. The older result still on
        // screen is marked at once.
        if (running()) m_changedDuringRun = true;
        if (m_result) markStale(Stale::PlanChanged);
    };
    for (int i = 0; i < kBoxCount; ++i) {
        const auto b = static_cast<Box>(i);
        auto* box = main.findChild<QLineEdit*>(qs(boxName(b)));
        if (!box) continue;
        // Result boxes are left out, since they change with every computation. Edits of txtTrueWdr
        // do not mark the result either.
        if (isEntryBox(b) && b != Box::txtTrueWdr)
            connect(box, &QLineEdit::textChanged, this, changed);
    }
    for (Combo c : {Combo::comType, Combo::comFreq})
        if (auto* combo = main.findChild<QComboBox*>(qs(comboName(c))))
            connect(combo, &QComboBox::currentIndexChanged, this, changed);
    // Once the main screen has computed again (F2 and the like), the withdrawal box shows the
    // new plan's own withdrawal, unless the person typed one. The engine clears RecalcNeeded
    // only at the end of a run, after writing the boxes, so this looks once the command is done.
    if (auto* result = main.findChild<QLineEdit*>(qs(boxName(Box::txtVarWdr))))
        connect(result, &QLineEdit::textChanged, this, [this] {
            QTimer::singleShot(0, this, [this] {
                // With RecalcNeeded still set the boxes and the plan's figures may not belong
                // together, so nothing is taken. During run()'s own computation nothing is taken
                // here either, because run() takes the plan itself afterwards.
                if (!m_ps.RecalcNeeded && !m_computing) followPlan(takePlan());
            });
        });
}

frmChance::~frmChance() {
    // The flag comes before the join, or closing the window would wait for the whole run. The join
    // has to happen here because the worker reads m_runPlan, m_runOptions and m_runHistory, and
    // because destroying a thread that is still joinable ends the process. Calls the worker has
    // already queued to this window are dropped by Qt.
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

QString frmChance::caption() {
    return QStringLiteral("Chance of Lasting");
}

// Copies the plan and its balances out of the main screen's state, so that later edits there
// cannot change what a run or a chart uses. Index 0 of both balance lists is the start, followed
// by the saving years and then the retirement years: with 20 and 30 years there are 51 values, and
// retirement year 1 stands at index 21.
frmChance::TakenPlan frmChance::takePlan() const {
    TakenPlan t;
    t.plan = chance::PlanFromResults(m_ps, m_site.screen);
    const PlanState& ps = m_ps;
    t.future.assign(1, ps.StartBal);
    t.today.assign(1, ps.StartBal);
    for (int y = 1; y <= t.plan.savingYears; ++y) {
        t.future.push_back(ps.BalYr[static_cast<std::size_t>(y)]);
        t.today.push_back(ps.WorthYr[static_cast<std::size_t>(y)]);
    }
    for (int g = 1; g <= t.plan.retirementYears; ++g) {
        t.future.push_back(ps.RBalYr[static_cast<std::size_t>(g)]);
        t.today.push_back(ps.RWorthYr[static_cast<std::size_t>(g)]);
    }
    t.entries = mainPrintoutLines(m_site.screen);
    return t;
}

// Makes `taken` the latest plan and refreshes the withdrawal box where it still shows the plan's
// amount. If the box and the old plan both say 1234.56 and the new plan gives 1300.00, the box
// becomes 1300.00; a typed 1500.00 stays. Typing exactly the plan's text counts as not having
// typed one.
void frmChance::followPlan(TakenPlan taken) {
    // A withdrawal the person typed stays; the plan's own follows the plan and the choice of
    // a fixed or a growing withdrawal.
    const bool own = m_withdrawal->text() == m_planWithdrawalText;
    // The comparison above has to come before this point, since it needs the old plan's text,
    // which is about to be replaced.
    m_latest = std::move(taken);
    // Guardrails start from the same growing withdrawal as the inflation rule, so only the fixed
    // rule takes the other amount. testedWithdrawal() makes the same choice for a finished run.
    m_planWithdrawalText =
        cents(rule() == chance::SpendingRule::Fixed ? m_latest.plan.fixedWithdrawal
                                                    : m_latest.plan.variableWithdrawal);
    if (own) m_withdrawal->setText(m_planWithdrawalText);
}

// Opens only the boxes that count for the chosen source. The positions in the two lists carry the
// meaning, here and in run(): entry 1 of m_source is the history file and entry 0 of m_historyWay
// is every starting year, so reordering either list means changing both methods.
void frmChance::updateSource() {
    const bool history = m_source->currentIndex() == 1;
    const bool everyStart = history && m_historyWay->currentIndex() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_historyPath, m_browse, m_historyWay})
        w->setEnabled(history);
    for (QWidget* w : std::initializer_list<QWidget*>{m_sdSaving, m_sdRetirement, m_sdInflation})
        w->setEnabled(!history);
    // Every starting year is one trial each, always the same: no count and no draws to seed.
    for (QWidget* w : std::initializer_list<QWidget*>{m_trials, m_seed, m_newSeed})
        w->setEnabled(!everyStart);
    // A mix needs a file of stocks and bonds; a single return series has nothing to mix.
    for (QWidget* w : std::initializer_list<QWidget*>{m_stocksSaving, m_stocksRetirement})
        w->setEnabled(history && m_fourColumns);
}

// Translates the list's position into the rule. Position 0 and an empty selection (-1) both give
// the inflation rule.
chance::SpendingRule frmChance::rule() const {
    switch (m_rule->currentIndex()) {
    case 1:
        return chance::SpendingRule::Fixed;
    case 2:
        return chance::SpendingRule::Guardrails;
    default:
        return chance::SpendingRule::Inflation;
    }
}

void frmChance::updateSpending() {
    const bool guardrails = rule() == chance::SpendingRule::Guardrails;
    for (QWidget* w : std::initializer_list<QWidget*>{m_band, m_step})
        w->setEnabled(guardrails);
    // The start and the kind of an income mean nothing without one; a box that does not read
    // as an amount keeps them open, so that its refusal is what the person meets.
    double income = 0;
    const QString text = m_income->text().trimmed();
    // ReadIncome() has to be called before `income` is compared, because it fills it in; the ||
    // keeps that order. An empty box is not read at all and counts as no income.
    const bool some =
        !text.isEmpty() && (!chance::ReadIncome(text.toStdString(), income).empty() || income > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{m_incomeFrom, m_incomeLinked})
        w->setEnabled(some);
}

void frmChance::chooseHistoryFile() {
    m_dialog->DialogTitle = QStringLiteral("Choose a history file");
    m_dialog->Filter = QStringLiteral("CSV files|*.csv");
    m_dialog->CancelError = true;
    if (m_dialog->ShowOpen() == DialogResult::Cancelled) return;
    if (m_dialog->FileName.isEmpty()) return;
    // The path is shown before the file is read, so a file that cannot be read stays chosen and
    // run() can say what is wrong with it.
    m_historyPath->setText(m_dialog->FileName);
    // Whether the file holds stocks and bonds decides whether there is a mix to choose; a file
    // that cannot be read says why when the trials run.
    const chance::History h = chance::readHistoryFile(m_dialog->FileName);
    // An unreadable file counts as having no mix, which keeps the two stock boxes closed.
    m_fourColumns = h.ok() && h.fourColumns;
    updateSource();
}

// Turns down a run because of one box: marks any earlier result, shows the message, then puts the
// focus in the box with its text selected, so that typing replaces it. The result is false in
// every case, so that a reader can return the call directly.
bool frmChance::refuse(QLineEdit* box, const std::string& message) {
    markStale(Stale::Refused);
    m_services.messages.message(this, qs(message));
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

void frmChance::keyPressEvent(QKeyEvent* event) {
    // Enter runs, from any box, as a dialog's default button does; a focused button other
    // than Run is pressed instead.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A disabled button falls through to run(), which does nothing while a run is going.
        // During a run the focus starts on Cancel, so Enter stops the run.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button != m_run && button->isEnabled())
            button->click();
        else
            run();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Computes the plan, reads the entries into a local set of options, then copies everything the
// trials need into the m_run members and starts the worker. Each check returns at the first entry
// refused, before those options are stored or a thread is started, and the result on screen is
// replaced only by finished().
void frmChance::run() {
    // One run at a time: the worker reads the m_run members, and assigning to m_worker while its
    // thread is still joinable would end the process.
    if (running()) return;
    // The plan on the main screen as it stands now: both projections first, as the reports do.
    m_computing = true;
    // m_computing is set around this call, so that boxes written by the computation do not mark
    // the result as belonging to a changed plan.
    const bool computed = computeOrShowMain(m_site);
    m_computing = false;
    if (!computed) {
        markStale(Stale::Refused);
        return;
    }
    // This comes before the boxes are read, so that a withdrawal box following the plan already
    // holds the new plan's text when it is compared with m_planWithdrawalText below.
    followPlan(takePlan());
    const chance::ChancePlan& plan = m_latest.plan;

    chance::ChanceOptions o;
    std::string m;
    const bool history = m_source->currentIndex() == 1;
    const bool everyStart = history && m_historyWay->currentIndex() == 0;
    // The readers share one form: an empty string means success with the value written to the
    // second argument, and any other string is the message for the person. With every starting
    // year the box is disabled and its text is not read.
    if (!everyStart && !(m = chance::ReadTrials(m_trials->text().toStdString(), o.trials)).empty())
        return (void)refuse(m_trials, m);
    if (!history) {
        // The spreads are read in this order and the first bad one is refused, so the person meets
        // one message at a time.
        for (auto [box, into] : {std::pair{m_sdSaving, &o.sdSaving},
                                 {m_sdRetirement, &o.sdRetirement},
                                 {m_sdInflation, &o.sdInflation}})
            if (!(m = chance::ReadSpread(box->text().toStdString(), *into)).empty())
                return (void)refuse(box, m);
    }
    o.rule = rule();
    // The box is read only when it no longer shows the plan's own text. An amount below 0 in the
    // options stands for the plan's own withdrawal, which testedWithdrawal() then takes from the
    // plan unrounded, not to the cent as the box shows it.
    if (m_withdrawal->text() != m_planWithdrawalText &&
        !(m = chance::ReadWithdrawal(m_withdrawal->text().toStdString(), o.withdrawal)).empty())
        return (void)refuse(m_withdrawal, m);
    if (!everyStart && !(m = chance::ReadSeed(m_seed->text().toStdString(), o.seed)).empty())
        return (void)refuse(m_seed, m);
    if (history) {
        const QString path = m_historyPath->text();
        if (path.isEmpty()) {
            markStale(Stale::Refused);
            m_services.messages.message(this, QString::fromLatin1(kNoHistoryFile));
            m_browse->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The file is read again for each run, since it may have changed after it was chosen.
        chance::History h = chance::readHistoryFile(path);
        // The length check needs a file that could be read, and puts its complaint in the same
        // field, so the one test below answers for both an unreadable file and one too short for
        // the plan's years.
        if (h.ok()) h.error = chance::HistoryTooShort(h, path.toStdString(), plan.years());
        if (!h.ok()) {
            markStale(Stale::Refused);
            m_services.messages.message(this, qs(h.error));
            m_browse->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The columns may differ from when the file was chosen. The boxes are opened or closed
        // before readSpending(), because a refused stock box must be enabled to take the focus.
        m_fourColumns = h.fourColumns;
        updateSource();
        if (!readSpending(o, plan, h.fourColumns)) return;
        // The history moves into a member before its address is taken: the options keep only a
        // pointer, and the local `h` is gone by the time the worker follows it.
        m_runHistory = std::move(h);
        o.history = &m_runHistory;
        o.source = everyStart ? chance::Source::EveryStart : chance::Source::Bootstrap;
    }
    // Without a history there is no mix to read. With one, the call was made above, once the file
    // had said whether it holds stocks and bonds.
    if (!history && !readSpending(o, plan, false)) return;
    // The worker reads this copy and not m_latest, which followPlan() may replace while the trials
    // run if the main screen computes again.
    m_runPlan = m_latest;
    m_runOptions = o;
    m_changedDuringRun = false;
    // A flag left set by an earlier cancel would stop the new run at once, so it is cleared before
    // the thread starts.
    m_cancel = false;
    m_progress->setValue(0);
    m_run->setEnabled(false);
    m_cancelButton->setEnabled(true);
    // Run has just been disabled and cannot keep the focus; on Cancel, the keyboard can stop the
    // run straight away.
    m_cancelButton->setFocus(Qt::OtherFocusReason);
    // The thread touches no widget itself, as Qt allows that only on the window's own thread.
    // Progress and the result travel as queued calls, which run there later and are dropped if the
    // window is gone.
    m_worker = std::thread([this] {
        auto progress = [this](std::int64_t done, std::int64_t total) {
            // Progress is in thousandths, and multiplying before dividing keeps the fraction in
            // whole numbers: 2500 of 10000 trials gives 250, where dividing first would give 0. A
            // total of 0 shows as no progress.
            const int value = total ? static_cast<int>(1000 * done / total) : 0;
            QMetaObject::invokeMethod(
                this, [this, value] { m_progress->setValue(value); }, Qt::QueuedConnection);
        };
        // Held by a shared pointer, so that the queued call carries a pointer and not a copy of
        // all the bands.
        auto result = std::make_shared<chance::ChanceResult>(
            chance::RunChance(m_runPlan.plan, m_runOptions, &m_cancel, progress));
        QMetaObject::invokeMethod(
            this, [this, result] { finished(result); }, Qt::QueuedConnection);
    });
}

// Reads the entries that shape the spending, and only those that count under the chosen rule,
// income and file. It returns false once a box has been refused, with the person already told.
// plan.retirementYears goes to the reader of the income's starting year.
bool frmChance::readSpending(chance::ChanceOptions& o, const chance::ChancePlan& plan,
                             bool fourColumns) {
    std::string m;
    // True when the box was read; otherwise refuse() has shown the message. The && chains below
    // stop at the first false, so a second bad box brings no second message.
    auto read = [&](QLineEdit* box, auto reader, auto& into) {
        if ((m = reader(box->text().toStdString(), into)).empty()) return true;
        return refuse(box, m);
    };
    if (o.rule == chance::SpendingRule::Guardrails &&
        !(read(m_band, chance::ReadGuardrailBand, o.guardrailBand) &&
          read(m_step, chance::ReadGuardrailStep, o.guardrailStep)))
        return false;
    if (!read(m_floor, chance::ReadSpendingFloor, o.spendingFloor)) return false;
    // An emptied income box is no income, as 0 is: most plans have none.
    if (!m_income->text().trimmed().isEmpty() && !read(m_income, chance::ReadIncome, o.income))
        return false;
    // With no income, its start and kind are left as they were in the options, and a bad text in
    // those disabled boxes does not stop the run.
    if (o.income > 0) {
        if (!(m = chance::ReadIncomeFrom(m_incomeFrom->text().toStdString(), plan.retirementYears,
                                         o.incomeFrom))
                 .empty())
            return refuse(m_incomeFrom, m);
        o.incomeFixed = !m_incomeLinked->isChecked();
    }
    // A file with a single return series skips both boxes, whatever they hold.
    if (fourColumns && !(read(m_stocksSaving, chance::ReadStocks, o.stocksSaving) &&
                         read(m_stocksRetirement, chance::ReadStocks, o.stocksRetirement)))
        return false;
    return true;
}

void frmChance::cancel() {
    // This only asks: the worker ends when RunChance() acts on the flag, and the buttons and the
    // progress bar stay as they are until finished() runs.
    m_cancel = true;
}

// Runs on the window's thread, from the call the worker queues as its last step, so the join
// hardly waits. Joining also leaves m_worker free for the next run to assign.
void frmChance::finished(const std::shared_ptr<chance::ChanceResult>& result) {
    if (m_worker.joinable()) m_worker.join();
    m_run->setEnabled(true);
    m_cancelButton->setEnabled(false);
    m_progress->setValue(result->cancelled ? 0 : 1000);
    if (result->cancelled) {
        // The last complete result stays, said to be out of date.
        markStale(Stale::Cancelled);
    } else {
        // The plan, its balances, its entries, the history and the options replace the old ones
        // together with the result. The charts and texts use these and not m_latest, so they keep
        // describing the run they came from when the main screen moves on.
        m_plan = m_runPlan.plan;
        m_planFuture = std::move(m_runPlan.future);
        m_planToday = std::move(m_runPlan.today);
        m_planEntries = std::move(m_runPlan.entries);
        m_history = std::move(m_runHistory);
        m_options = m_runOptions;
        // The copied pointer still leads to m_runHistory, which has just been moved from and which
        // the next run overwrites, so it is turned to the history that stays with the result.
        if (m_options.history) m_options.history = &m_history;
        m_result = std::make_unique<chance::ChanceResult>(std::move(*result));
        // A run overtaken by an edit on the main screen still shows its result, marked out of date
        // from the start.
        m_stale = m_changedDuringRun ? Stale::PlanChanged : Stale::No;
        showResult();
    }
    m_run->setFocus(Qt::OtherFocusReason);
}

// Without a result there is nothing to mark. The newest reason replaces an earlier one: a result
// dated by a changed plan says "refused" after a refused Run.
void frmChance::markStale(Stale why) {
    if (!m_result) return;
    m_stale = why;
    showStale();
}

double frmChance::buyingPower(double firstYearMonthly) const {
    // Measured against m_plan, the plan behind the result on screen, and not the latest one from
    // the main screen.
    return chance::BuyingPower(m_plan, firstYearMonthly);
}

// Shows the reason in m_stale, or hides the note when there is none, and colours the labels to
// match. It works from the labels' present texts, so it has to run after they are set.
void frmChance::showStale() {
    QString note;
    switch (m_stale) {
    case Stale::No:
        break;
    case Stale::PlanChanged:
        note = QStringLiteral("Out of date: the plan on the main screen has changed since this "
                              "run. Press Run to answer for the plan as it is now.");
        break;
    case Stale::Cancelled:
        note = QStringLiteral("Out of date: the last run was cancelled. These are still the "
                              "results of the run before it.");
        break;
    case Stale::Refused:
        note = QStringLiteral("Out of date: the last Run was refused. These are still the "
                              "results of the run before it.");
        break;
    }
    m_staleNote->setText(note);
    m_staleNote->setAccessibleDescription(note);
    m_staleNote->setVisible(!note.isEmpty());
    // Dimmed as the main screen dims its own results, and said so to assistive technology.
    for (QLabel* l :
         {m_answer, m_meaning, m_chance, m_tested, m_sustainable, m_floorLine, m_ranOut}) {
        QPalette palette = l->palette();
        // The normal colour comes from the application's palette and not from the label's own,
        // which may hold the grey of an earlier call and could then never return to normal.
        const QColor text =
            note.isEmpty() ? QApplication::palette().color(QPalette::WindowText) : kDimmed;
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, text);
        l->setPalette(palette);
        // An empty label gets an empty description, so a screen reader does not read the note for
        // a line that is not there.
        l->setAccessibleDescription(l->text().isEmpty() || note.isEmpty()
                                        ? l->text()
                                        : l->text() + QLatin1Char(' ') + note);
    }
}

// The answer's lines from top to bottom, without those that have nothing to say for this run, so
// no blank lines come out of them.
QStringList frmChance::answerLines() const {
    if (!m_result) return {};
    QStringList lines;
    for (QLabel* l :
         {m_answer, m_meaning, m_chance, m_tested, m_sustainable, m_floorLine, m_ranOut})
        if (!l->text().isEmpty()) lines << l->text();
    return lines;
}

// Writes everything the window shows from m_result: the texts, the out-of-date note, the tables
// and the charts. The constructor calls it with no result, which empties the labels and disables
// copying, saving and printing; finished() calls it after each completed run.
void frmChance::showResult() {
    for (const char* name : {"cmdCopyValues", "cmdSaveValues", "cmdPrint"})
        child<QPushButton>(name)->setEnabled(m_result != nullptr);
    for (QAction* a : m_fan->actions())
        a->setEnabled(m_result != nullptr);
    if (!m_result) {
        for (QLabel* l :
             {m_answer, m_meaning, m_chance, m_tested, m_sustainable, m_floorLine, m_ranOut})
            l->clear();
        m_stale = Stale::No;
        showStale();
        showFigures();
        return;
    }
    const chance::ChanceResult& r = *m_result;
    const int percent = wholePercent(r);
    const int years = m_plan.retirementYears;
    // The phrase is used in two sentences: "all 30 years", or "its one year" for a retirement of a
    // single year.
    const QString allYears =
        years == 1 ? QStringLiteral("its one year") : QStringLiteral("all %1 years").arg(years);
    m_answer->setText(
        QStringLiteral("%1 % chance that the money lasts %2").arg(percent).arg(allYears));

    const bool plansOwn = m_options.withdrawal < 0;
    const double tested = testedWithdrawal();
    const bool income = m_options.income > 0;
    const bool guardrails = m_options.rule == chance::SpendingRule::Guardrails;
    QString meaning = QStringLiteral("In %1 of %2 trials, each with its own yearly interest and "
                                     "inflation, the money lasted %3 of retirement; in the others "
                                     "it ran out sooner.")
                          .arg(count(r.lasted), count(r.trials), allYears);
    // The plan spends its last dollar in its last month only with its own rule and no income
    // beside it.
    if (plansOwn && !income && !guardrails)
        meaning += QStringLiteral(" The withdrawal tested is the plan's own, and the plan is "
                                  "built to spend its last dollar in its last month: a trial "
                                  "whose years go a little worse than the plan's rates runs out, "
                                  "which is why about half the trials fall short.");
    // The words say 90 %, so index 2 of `sustainable` has to remain the 90 % level; the list
    // further down pairs each index with chance::kChances.
    meaning += (income ? QStringLiteral(" Spending of %1 a month, the other income included, "
                                        "lasts in 90 % of trials.")
                       : QStringLiteral(" A withdrawal of %1 a month lasts in 90 % of trials."))
                   .arg(money(r.sustainable[2]));
    m_meaning->setText(meaning);

    m_chance->setText(QStringLiteral("Chance that the money lasts: %1 % (%2 of %3 trials)")
                          .arg(percent)
                          .arg(count(r.lasted), count(r.trials)));
    QString rule;
    switch (m_options.rule) {
    case chance::SpendingRule::Inflation:
        rule = QStringLiteral("growing each year with inflation");
        break;
    case chance::SpendingRule::Fixed:
        rule = QStringLiteral("the same every year");
        break;
    case chance::SpendingRule::Guardrails:
        rule = QStringLiteral("growing with inflation, and cut or raised by %1 % when the "
                              "withdrawal rate strays more than %2 % from its starting rate")
                   .arg(chancetext::percent(m_options.guardrailStep),
                        chancetext::percent(m_options.guardrailBand));
        break;
    }
    // The three values go in with one arg() call, which fills all places in a single pass, so the
    // percent signs inside `rule` cannot be taken for places of their own.
    QString testedText =
        QStringLiteral("Withdrawal tested: %1 a month in the first retirement year, before tax, "
                       "in that year's dollars, %2; its buying power is %3 a month in today's "
                       "dollars after tax.")
            .arg(money(tested), rule, money(buyingPower(tested)));
    if (income)
        testedText +=
            QStringLiteral(" It is the spending, the other income included: the income of %1 a "
                           "month (%2) from retirement year %3 pays that much of it, and the "
                           "savings pay the rest.")
                .arg(money(m_options.income),
                     m_options.incomeFixed
                         ? QStringLiteral("in the dollars of its first year, never growing")
                         : QStringLiteral("in today's dollars, growing with inflation"))
                .arg(m_options.incomeFrom);
    m_tested->setText(testedText);
    QStringList parts;
    // kChances and `sustainable` run in parallel: entry i of the one is the chance with which the
    // amount at entry i of the other lasts.
    for (int i = 0; i < 4; ++i)
        parts << QStringLiteral("%1 % chance: %2 (%3 today after tax)")
                     .arg(chance::kChances[i])
                     .arg(money(r.sustainable[i]), money(buyingPower(r.sustainable[i])));
    if (const QString worst = worstCase(r, m_options, buyingPower(r.worst)); !worst.isEmpty())
        parts << worst;
    m_sustainable->setText(
        (income ? QStringLiteral("Sustainable spending, the other income included, monthly in "
                                 "the first retirement year, before tax: ")
                : QStringLiteral("Sustainable withdrawals, monthly in the first retirement "
                                 "year, before tax: ")) +
        parts.join(QStringLiteral("; ")) + QLatin1Char('.'));
    m_floorLine->setText(
        QStringLiteral("Chance that the monthly spending falls below %1 % of the first year's "
                       "in some retirement year: %2 % (%3 of %4 trials)")
            .arg(chancetext::percent(m_options.spendingFloor))
            .arg(wholePercent(r.belowFloor, r.trials))
            .arg(count(r.belowFloor), count(r.trials)));
    // The median counts years from the start of the plan, and 0 means there is none to report.
    // With 20 saving years, 45 reads as retirement year 25 (year 45 of the plan), 18 as year 18
    // before retirement, and 0 adds no sentence.
    const int median = chance::MedianRunOutYear(r);
    QString ranOut;
    if (median > m_plan.savingYears)
        ranOut = QStringLiteral("The trials that run out do so in retirement year %1 (year %2 "
                                "of the plan) at the median.")
                     .arg(median - m_plan.savingYears)
                     .arg(median);
    else if (median)
        ranOut = QStringLiteral("The trials that run out do so in year %1 of the plan, before "
                                "retirement, at the median.")
                     .arg(median);
    if (!r.failedStarts.empty()) {
        QStringList starts;
        for (double y : r.failedStarts)
            starts << QString::number(y, 'g', 10);
        // The leading space parts this sentence from the one before; when there is none before it,
        // trimmed() below takes the space off.
        ranOut += QStringLiteral(" Starting years that fail: ") +
                  starts.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    m_ranOut->setText(ranOut.trimmed());
    // Called after every label has its text, since it copies the texts into the accessible
    // descriptions.
    showStale();
    showFigures();
}

// Safe to call with or without a result: the tables are cleared and left empty when there is none,
// and the charts get a null pointer to draw from.
void frmChance::showFigures() {
    fillTable();
    fillSpending();
    drawFan();
    drawHistogram();
    drawCurve();
}

double frmChance::testedWithdrawal() const {
    // A negative amount means the plan's own, so a typed 0 is tested as 0.
    if (m_options.withdrawal >= 0) return m_options.withdrawal;
    return m_options.rule == chance::SpendingRule::Fixed ? m_plan.fixedWithdrawal
                                                         : m_plan.variableWithdrawal;
}

// Fills one row per retirement year with the five percentiles of spending, in the order of the
// headings. Clearing comes first, so that no rows of an earlier run remain when there is no
// result.
void frmChance::fillSpending() {
    m_spending->clear();
    m_spending->setRowCount(0);
    if (!m_result) return;
    QStringList headings{QStringLiteral("Year of the plan")};
    for (const char* h : {"10th", "25th", "Median", "75th", "90th"})
        headings << QString::fromLatin1(h) + QStringLiteral(" today");
    m_spending->setColumnCount(static_cast<int>(headings.size()));
    m_spending->setHorizontalHeaderLabels(headings);
    const auto& bands = m_result->spending;
    if (bands.empty()) {
        // Without guardrails or other income every trial spends the withdrawal tested, as its
        // rule moves it: there is no spread of spending to show.
        m_spending->setColumnCount(1);
        m_spending->setHorizontalHeaderLabels({QStringLiteral("Spending")});
        m_spending->setRowCount(1);
        // An empty header item keeps the table from numbering this row 1, which would read as a
        // retirement year.
        m_spending->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
        m_spending->setItem(
            0, 0,
            new QTableWidgetItem(QStringLiteral("Each year's spending is the withdrawal tested, "
                                                "as its rule moves it; this table fills under "
                                                "guardrails or with other income.")));
        m_spending->resizeColumnsToContents();
        return;
    }
    m_spending->setRowCount(static_cast<int>(bands.size()));
    for (int g = 0; g < static_cast<int>(bands.size()); ++g) {
        // Retirement year g + 1 stands at index g.
        m_spending->setVerticalHeaderItem(g, new QTableWidgetItem(QString::number(g + 1)));
        // With 20 saving years, the row at g = 0 is headed 1, for the first retirement year, and
        // shows 21 as the year of the plan.
        auto* year = new QTableWidgetItem(QString::number(m_plan.savingYears + g + 1));
        year->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_spending->setItem(g, 0, year);
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(money(bands[static_cast<std::size_t>(g)].today[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_spending->setItem(g, c + 1, item);
        }
    }
    m_spending->resizeColumnsToContents();
}

void frmChance::drawCurve() {
    ChanceChart curve = curveChart(m_result.get(), m_plan, testedWithdrawal(), m_curve);
    m_curve->setAccessibleDescription(curve.description);
    // setChart() gives the view the new chart and hands the old one back to the caller, so the old
    // one is fetched first and deleted only once the view has let go of it. drawFan() and
    // drawHistogram() follow the same order.
    QChart* old = m_curve->chart();
    m_curve->setChart(curve.chart.release());
    delete old;
}

// One row per year, with the percentiles in future or today's dollars as the check box says. It
// starts by clearing, so toggling the box or losing the result leaves nothing old behind.
void frmChance::fillTable() {
    m_table->clear();
    m_table->setRowCount(0);
    if (!m_result) return;
    const bool today = m_today->isChecked();
    const QString suffix = today ? QStringLiteral(" today") : QString();
    QStringList headings{QStringLiteral("Period")};
    for (const char* h : {"10th", "25th", "Median", "75th", "90th"})
        headings << QString::fromLatin1(h) + suffix;
    m_table->setColumnCount(static_cast<int>(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setAccessibleName(today ? QStringLiteral("Percentiles of the balance by year, in "
                                                      "today's dollars")
                                     : QStringLiteral("Percentiles of the balance by year, in "
                                                      "future dollars"));
    const auto& bands = m_result->bands;
    m_table->setRowCount(static_cast<int>(bands.size()));
    for (int y = 0; y < static_cast<int>(bands.size()); ++y) {
        const auto& band = bands[static_cast<std::size_t>(y)];
        m_table->setVerticalHeaderItem(y, new QTableWidgetItem(QString::number(y)));
        // Row 0 is the balance before the first year. With 20 saving years, rows 1 to 20 read
        // Saving and row 21 is the first Retirement year.
        m_table->setItem(y, 0,
                         new QTableWidgetItem(y == 0 ? QStringLiteral("Start")
                                              : y <= m_plan.savingYears
                                                  ? QStringLiteral("Saving")
                                                  : QStringLiteral("Retirement")));
        const double* values = today ? band.today : band.future;
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(money(values[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(y, c + 1, item);
        }
    }
    m_table->resizeColumnsToContents();
}

void frmChance::drawFan() {
    const bool today = m_today->isChecked();
    // The plan's own balances are passed in the same dollars as the bands, so that the two can be
    // compared; both lists start with the starting balance at index 0.
    ChanceChart fan =
        fanChart(m_result.get(), m_plan, today ? m_planToday : m_planFuture, today, m_fan);
    m_fan->setAccessibleDescription(fan.description);
    QChart* old = m_fan->chart();
    m_fan->setChart(fan.chart.release());
    delete old;
}

void frmChance::drawHistogram() {
    ChanceChart histogram = histogramChart(m_result.get(), m_today->isChecked(), m_histogram);
    m_histogram->setAccessibleDescription(histogram.description);
    QChart* old = m_histogram->chart();
    m_histogram->setChart(histogram.chart.release());
    delete old;
}

// The table as text for pasting: twelve columns, with the percentiles in both kinds of dollars
// whatever the check box says. A plan of 50 years gives a heading and 51 rows, the first being the
// start, and each line ends in a line break.
QString frmChance::tabSeparated() const {
    if (!m_result) return {};
    QStringList lines;
    lines << QStringLiteral("Year\tPeriod\t10th\t25th\tMedian\t75th\t90th\t10th today\t25th "
                            "today\tMedian today\t75th today\t90th today");
    const auto& bands = m_result->bands;
    for (std::size_t y = 0; y < bands.size(); ++y) {
        QStringList cells{QString::number(y), y == 0 ? QStringLiteral("Start")
                                              : static_cast<int>(y) <= m_plan.savingYears
                                                  ? QStringLiteral("Saving")
                                                  : QStringLiteral("Retirement")};
        for (double v : bands[y].future)
            cells << money(v);
        for (double v : bands[y].today)
            cells << money(v);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Puts the answer's lines first, then the out-of-date note if there is one, a blank line and the
// table. Text pasted elsewhere therefore still says when it no longer answers for the plan.
QString frmChance::valuesText() const {
    if (!m_result) return {};
    QString text;
    for (const QString& line : answerLines())
        text += line + QLatin1Char('\n');
    if (m_stale != Stale::No) text += m_staleNote->text() + QLatin1Char('\n');
    return text + QLatin1Char('\n') + tabSeparated();
}

void frmChance::copyValues() {
    // Besides the button, an action leads here too, so the method checks for a result itself.
    if (!m_result) return;
    QApplication::clipboard()->setText(valuesText());
}

void frmChance::saveValues() {
    // Both writers below dereference m_result, so nothing is offered without one. They take m_plan
    // and m_options as stored with the result, not the entries now in the boxes.
    if (!m_result) return;
    // The person picks a CSV file, or a workbook with every figure a number cell, which a
    // spreadsheet in any language reads as numbers.
    saveChosenSheet(
        {*m_dialog, m_ps, m_services.messages, this},
        {.title = QStringLiteral("Select folder and name for the chance of lasting")},
        [this] { return chance::ChanceCsv(*m_result, m_plan, m_options); },
        [this] { return chance::ChanceWorkbookSheet(*m_result, m_plan, m_options); });
}

} // namespace nestwise
