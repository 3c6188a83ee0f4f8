// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmChance.h"

#include "ChanceCharts.h"
#include "ChanceEntries.h"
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
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <random>

namespace nestwise {

namespace {

namespace help = helpcontext::chance;

QString money(double v) {
    return qs(formatNumber(v, kMoney));
}
QString count(double v) {
    return qs(formatNumber(v, "###,###,##0"));
}
// The withdrawal box's text for the plan's own withdrawal: the amount to the cent, ungrouped.
QString cents(double v) {
    return qs(formatNumber(v, "0.00"));
}

// The seed a window starts with, as on the command line: the same plan gives the same answer
// every time the window opens.
constexpr std::uint64_t kDefaultSeed = 1;

std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 | device()) % 1000000000000ULL;
}

// The chance in whole percent, never 100 unless every trial lasted nor 0 unless none did.
int wholePercent(const chance::ChanceResult& r) {
    if (r.trials == 0) return 0;
    int p = static_cast<int>(std::lround(100.0 * r.lasted / r.trials));
    if (p == 100 && r.lasted < r.trials) p = 99;
    if (p == 0 && r.lasted > 0) p = 1;
    return p;
}

// The colour of results that no longer answer for the window's entries, as the main screen
// dims its own.
const QColor kDimmed(128, 128, 128);

const char* const kNoHistoryFile = "Choose a history file first.";

// The window is a window to assistive technology, as a dialog is, not a filler inside one.
QAccessibleInterface* chanceWindowAccessible(const QString& className, QObject* object) {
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
    if (o.source == chance::Source::EveryStart && r.trials > 0)
        text += QStringLiteral(", the worst start being %1")
                    .arg(QString::number(r.worstStart, 'g', 10));
    return text;
}

} // namespace

frmChance::frmChance(const MainSite& site)
    : QWidget(&site.window, Qt::Dialog), m_site(site), m_services(site.services), m_ps(site.ps) {
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(chanceWindowAccessible);
        return true;
    }();
    (void)accessibleAsWindow;
    setObjectName(QStringLiteral("frmChance"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    setAccessibleName(caption());
    m_dialog = m_services.makeDialog(this);
    // Room for the answer across the top and a table of some rows, within the screen.
    const QRect room =
        site.window.screen() ? site.window.screen()->availableGeometry() : QRect(0, 0, 1280, 900);
    resize(std::min(1120, room.width()), std::min(860, room.height() - 40));

    // The answer across the top; under it the entries and the table beside the charts.
    auto* results = new QGridLayout;
    int row = 0;
    buildResults(results, row);
    auto* grid = new QGridLayout;
    row = 0;
    buildEntries(grid, row);
    grid->setRowStretch(row - 2, 1); // the table takes the height that is left

    auto* top = new QVBoxLayout(this);
    top->addLayout(results);
    auto* below = new QHBoxLayout;
    auto* left = new QWidget(this);
    left->setLayout(grid);
    below->addWidget(left, 1);
    below->addLayout(buildCharts(), 1);
    top->addLayout(below, 1);

    connectControls();
    watchMainScreen();
    setHelpContext(this, help::kWindow);
    enableContextHelp(this, *m_dialog);
    followPlan(takePlan());
    updateSource();
    showResult();
    placeClearOfResults(*this, site.window);
    m_trials->setFocus(Qt::OtherFocusReason);
}

QLineEdit* frmChance::addEntry(QGridLayout* grid, int& row, const char* name, const QString& label,
                               const QString& text, const QString& tip, int help) {
    auto* box = new QLineEdit(text, this);
    box->setObjectName(QString::fromLatin1(name));
    auto* l = new QLabel(label, this);
    l->setBuddy(box);
    l->setWordWrap(true);
    box->setMaximumWidth(160);
    QString plain = label;
    box->setAccessibleName(plain.remove(QLatin1Char('&')));
    box->setToolTip(tip);
    setHelpContext(box, help);
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
    return box;
}

void frmChance::buildEntries(QGridLayout* grid, int& row) {
    m_trials =
        addEntry(grid, row, "txtTrials", QStringLiteral("&Trials:"), QStringLiteral("10,000"),
                 QStringLiteral("How many plans to run, from 100 to 1,000,000"), help::kTrials);
    m_sdSaving = addEntry(grid, row, "txtSdSaving",
                          QStringLiteral("Ups and downs of the interest &before "
                                         "retirement (points):"),
                          QStringLiteral("10"),
                          QStringLiteral("Standard deviation of the yearly interest while saving"),
                          help::kSpread);
    m_sdRetirement =
        addEntry(grid, row, "txtSdRetirement",
                 QStringLiteral("Ups and downs of the interest d&uring retirement (points):"),
                 QStringLiteral("8"),
                 QStringLiteral("Standard deviation of the yearly interest while withdrawing"),
                 help::kSpread);
    m_sdInflation =
        addEntry(grid, row, "txtSdInflation",
                 QStringLiteral("Ups and downs of &inflation (points):"), QStringLiteral("1.0"),
                 QStringLiteral("Standard deviation of the yearly inflation"), help::kSpread);
    m_withdrawal = addEntry(
        grid, row, "txtWithdrawal",
        QStringLiteral("Monthly &withdrawal to test (first retirement year, before tax, in that "
                       "year's dollars):"),
        {},
        QStringLiteral("The first retirement year's monthly withdrawal, before tax, in that "
                       "year's dollars; it grows each year with the drawn inflation"),
        help::kWithdrawal);
    m_fixed = new QCheckBox(QStringLiteral("&Fixed monthly withdrawal"), this);
    m_fixed->setObjectName(QStringLiteral("chkFixed"));
    m_fixed->setAccessibleName(QStringLiteral("Fixed monthly withdrawal"));
    m_fixed->setToolTip(QStringLiteral("Test the plan's fixed withdrawal, which does not grow"));
    setHelpContext(m_fixed, help::kWithdrawal);
    grid->addWidget(m_fixed, row++, 1);
    m_seed = addEntry(grid, row, "txtSeed", QStringLiteral("&Seed:"), QString::number(kDefaultSeed),
                      QStringLiteral("The same seed gives the same trials again"), help::kSeed);
    m_newSeed = new QPushButton(QStringLiteral("&New seed"), this);
    m_newSeed->setObjectName(QStringLiteral("cmdNewSeed"));
    m_newSeed->setAccessibleName(QStringLiteral("New seed"));
    m_newSeed->setToolTip(QStringLiteral("Draws another seed"));
    setHelpContext(m_newSeed, help::kSeed);
    grid->addWidget(m_newSeed, row - 1, 2);

    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("cboSource"));
    m_source->addItems({QStringLiteral("Simulated"), QStringLiteral("From a history file\u2026")});
    auto* sourceLabel = new QLabel(QStringLiteral("S&ource of the yearly figures:"), this);
    sourceLabel->setBuddy(m_source);
    m_source->setAccessibleName(QStringLiteral("Source of the yearly figures"));
    m_source->setToolTip(QStringLiteral("Drawn at random, or from your own history file"));
    setHelpContext(m_source, help::kSource);
    grid->addWidget(sourceLabel, row, 0);
    grid->addWidget(m_source, row++, 1);
    m_historyPath = addEntry(
        grid, row, "txtHistoryFile", QStringLiteral("&History file:"), {},
        QStringLiteral("A CSV file of year, interest percent, inflation percent"), help::kSource);
    m_historyPath->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("Choose\u2026"), this);
    m_browse->setObjectName(QStringLiteral("cmdHistoryFile"));
    m_browse->setAccessibleName(QStringLiteral("Choose history file"));
    m_browse->setToolTip(QStringLiteral("Pick the history file"));
    setHelpContext(m_browse, help::kSource);
    grid->addWidget(m_browse, row - 1, 2);
    m_historyWay = new QComboBox(this);
    m_historyWay->setObjectName(QStringLiteral("cboHistoryWay"));
    m_historyWay->addItems(
        {QStringLiteral("every starting year"), QStringLiteral("years drawn at random")});
    auto* wayLabel = new QLabel(QStringLiteral("History &years:"), this);
    wayLabel->setBuddy(m_historyWay);
    m_historyWay->setAccessibleName(QStringLiteral("History years"));
    m_historyWay->setToolTip(
        QStringLiteral("Replay the file from every start, or draw its years at random"));
    setHelpContext(m_historyWay, help::kSource);
    grid->addWidget(wayLabel, row, 0);
    grid->addWidget(m_historyWay, row++, 1);

    auto* runRow = new QHBoxLayout;
    m_run = new QPushButton(QStringLiteral("&Run"), this);
    m_run->setObjectName(QStringLiteral("cmdRun"));
    m_run->setAccessibleName(QStringLiteral("Run the trials"));
    m_run->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("C&ancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Cancel the trials"));
    m_cancelButton->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("barProgress"));
    m_progress->setAccessibleName(QStringLiteral("Progress of the trials"));
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    for (QWidget* w : std::initializer_list<QWidget*>{m_run, m_cancelButton, m_progress}) {
        setHelpContext(w, help::kRun);
        runRow->addWidget(w);
    }
    grid->addLayout(runRow, row++, 0, 1, 3);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tblPercentiles"));
    m_table->setAccessibleName(QStringLiteral("Percentiles of the balance by year"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    // The year heads each row, so that it stays in view when the table scrolls sideways.
    QHeaderView* years = m_table->verticalHeader();
    years->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    years->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    years->setAccessibleName(QStringLiteral("Year"));
    const QString yearHeading = QStringLiteral("Year");
    years->setMinimumWidth(m_table->fontMetrics().horizontalAdvance(yearHeading) + 12);
    if (auto* corner = m_table->findChild<QAbstractButton*>()) {
        auto* cornerLayout = new QHBoxLayout(corner);
        cornerLayout->setContentsMargins(4, 0, 4, 0);
        auto* heading = new QLabel(yearHeading, corner);
        heading->setObjectName(QStringLiteral("lblYearHeading"));
        heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cornerLayout->addWidget(heading);
    }
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() +
                              2 * m_table->frameWidth() +
                              5 * years->defaultSectionSize()); // five years in view in any font
    setHelpContext(m_table, help::kTable);
    grid->addWidget(m_table, row++, 0, 1, 3);
    auto* tableButtons = new QHBoxLayout;
    const std::pair<const char*, QString> buttons[] = {
        {"cmdCopyValues", QStringLiteral("&Copy values")},
        {"cmdSaveValues", QStringLiteral("Save &values as\u2026")},
        {"cmdPrint", QStringLiteral("&Print")}};
    for (const auto& [name, text] : buttons) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        QString plain = text;
        b->setAccessibleName(plain.remove(QLatin1Char('&')).remove(QChar(0x2026)));
        b->setEnabled(false);
        b->setAutoDefault(false);
        setHelpContext(b, std::strcmp(name, "cmdPrint") == 0 ? help::kPrint : help::kTable);
        tableButtons->addWidget(b);
    }
    grid->addLayout(tableButtons, row++, 0, 1, 3);
}

QLabel* frmChance::addResultLine(QGridLayout* grid, int& row, const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setHelpContext(l, help::kResults);
    grid->addWidget(l, row++, 0, 1, 3);
    return l;
}

void frmChance::buildResults(QGridLayout* grid, int& row) {
    // The answer first, in large type; what it means under it; then the figures behind it.
    m_answer = addResultLine(grid, row, "lblAnswer");
    QFont large = m_answer->font();
    large.setPointSizeF(large.pointSizeF() * 1.7);
    large.setBold(true);
    m_answer->setFont(large);
    m_meaning = addResultLine(grid, row, "lblMeaning");
    m_staleNote = addResultLine(grid, row, "lblStale");
    QFont italic = m_staleNote->font();
    italic.setItalic(true);
    m_staleNote->setFont(italic);
    m_chance = addResultLine(grid, row, "lblChance");
    m_tested = addResultLine(grid, row, "lblTested");
    m_sustainable = addResultLine(grid, row, "lblSustainable");
    m_ranOut = addResultLine(grid, row, "lblRanOut");
}

QLayout* frmChance::buildCharts() {
    // The charts on the right: the fan chart over the histogram.
    auto* charts = new QGridLayout;
    m_today = new QCheckBox(QStringLiteral("Today's &dollars"), this);
    m_today->setObjectName(QStringLiteral("chkToday"));
    m_today->setAccessibleName(QStringLiteral("Today's dollars"));
    m_today->setToolTip(QStringLiteral("Show the balance in today's dollars, not future dollars"));
    setHelpContext(m_today, help::kFan);
    charts->addWidget(m_today, 0, 0);
    m_fan = new QChartView(this);
    m_fan->setObjectName(QStringLiteral("chartFan"));
    m_fan->setAccessibleName(QStringLiteral("Fan chart of the balance"));
    m_fan->setRenderHint(QPainter::Antialiasing);
    m_fan->setFocusPolicy(Qt::StrongFocus);
    m_fan->setMinimumSize(460, 300);
    setHelpContext(m_fan, help::kFan);
    m_fan->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copyAction = new QAction(QStringLiteral("Copy values"), m_fan);
    copyAction->setObjectName(QStringLiteral("actCopyValues"));
    auto* saveAction = new QAction(QStringLiteral("Save values as\u2026"), m_fan);
    saveAction->setObjectName(QStringLiteral("actSaveValues"));
    m_fan->addAction(copyAction);
    m_fan->addAction(saveAction);
    charts->addWidget(m_fan, 1, 0);
    m_histogram = new QChartView(this);
    m_histogram->setObjectName(QStringLiteral("chartHistogram"));
    m_histogram->setAccessibleName(QStringLiteral("Histogram of the balance left at the end"));
    m_histogram->setRenderHint(QPainter::Antialiasing);
    m_histogram->setFocusPolicy(Qt::StrongFocus);
    m_histogram->setMinimumSize(460, 220);
    setHelpContext(m_histogram, help::kHistogram);
    charts->addWidget(m_histogram, 2, 0);
    return charts;
}

void frmChance::connectControls() {
    connect(m_run, &QPushButton::clicked, this, &frmChance::run);
    connect(m_cancelButton, &QPushButton::clicked, this, &frmChance::cancel);
    connect(m_newSeed, &QPushButton::clicked, this,
            [this] { m_seed->setText(QString::number(freshSeed())); });
    connect(m_fixed, &QCheckBox::toggled, this, [this] { followPlan(m_latest); });
    connect(m_source, &QComboBox::currentIndexChanged, this, &frmChance::updateSource);
    connect(m_historyWay, &QComboBox::currentIndexChanged, this, &frmChance::updateSource);
    connect(m_browse, &QPushButton::clicked, this, &frmChance::chooseHistoryFile);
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
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { running() ? cancel() : (void)close(); });
}

void frmChance::watchMainScreen() {
    QWidget& main = m_site.window;
    // A change of an estimate makes the result on screen answer for a plan that is gone.
    auto changed = [this] {
        if (m_computing) return;
        if (running()) m_changedDuringRun = true;
        if (m_result) markStale(Stale::PlanChanged);
    };
    for (int i = 0; i < kBoxCount; ++i) {
        const auto b = static_cast<Box>(i);
        auto* box = main.findChild<QLineEdit*>(qs(boxName(b)));
        if (!box) continue;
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
                if (!m_ps.RecalcNeeded && !m_computing) followPlan(takePlan());
            });
        });
}

frmChance::~frmChance() {
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

QString frmChance::caption() {
    return QStringLiteral("Chance of Lasting");
}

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

void frmChance::followPlan(TakenPlan taken) {
    // A withdrawal the person typed stays; the plan's own follows the plan and the choice of
    // a fixed or a growing withdrawal.
    const bool own = m_withdrawal->text() == m_planWithdrawalText;
    m_latest = std::move(taken);
    m_planWithdrawalText = cents(m_fixed->isChecked() ? m_latest.plan.fixedWithdrawal
                                                      : m_latest.plan.variableWithdrawal);
    if (own) m_withdrawal->setText(m_planWithdrawalText);
}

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
}

void frmChance::chooseHistoryFile() {
    m_dialog->DialogTitle = QStringLiteral("Choose a history file");
    m_dialog->Filter = QStringLiteral("CSV files|*.csv");
    m_dialog->CancelError = true;
    if (m_dialog->ShowOpen() == DialogResult::Cancelled) return;
    if (!m_dialog->FileName.isEmpty()) m_historyPath->setText(m_dialog->FileName);
}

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

void frmChance::run() {
    if (running()) return;
    // The plan on the main screen as it stands now: both projections first, as the reports do.
    m_computing = true;
    const bool computed = computeOrShowMain(m_site);
    m_computing = false;
    if (!computed) {
        markStale(Stale::Refused);
        return;
    }
    followPlan(takePlan());
    const chance::ChancePlan& plan = m_latest.plan;

    chance::ChanceOptions o;
    std::string m;
    const bool history = m_source->currentIndex() == 1;
    const bool everyStart = history && m_historyWay->currentIndex() == 0;
    if (!everyStart && !(m = chance::ReadTrials(m_trials->text().toStdString(), o.trials)).empty())
        return (void)refuse(m_trials, m);
    if (!history) {
        for (auto [box, into] : {std::pair{m_sdSaving, &o.sdSaving},
                                 {m_sdRetirement, &o.sdRetirement},
                                 {m_sdInflation, &o.sdInflation}})
            if (!(m = chance::ReadSpread(box->text().toStdString(), *into)).empty())
                return (void)refuse(box, m);
    }
    o.rule = m_fixed->isChecked() ? chance::SpendingRule::Fixed : chance::SpendingRule::Inflation;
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
        chance::History h = chance::readHistoryFile(path);
        if (h.ok()) h.error = chance::HistoryTooShort(h, path.toStdString(), plan.years());
        if (!h.ok()) {
            markStale(Stale::Refused);
            m_services.messages.message(this, qs(h.error));
            m_browse->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_runHistory = std::move(h);
        o.history = &m_runHistory;
        o.source = everyStart ? chance::Source::EveryStart : chance::Source::Bootstrap;
    }
    m_runPlan = m_latest;
    m_runOptions = o;
    m_changedDuringRun = false;
    m_cancel = false;
    m_progress->setValue(0);
    m_run->setEnabled(false);
    m_cancelButton->setEnabled(true);
    m_cancelButton->setFocus(Qt::OtherFocusReason);
    m_worker = std::thread([this] {
        auto progress = [this](std::int64_t done, std::int64_t total) {
            const int value = total ? static_cast<int>(1000 * done / total) : 0;
            QMetaObject::invokeMethod(
                this, [this, value] { m_progress->setValue(value); }, Qt::QueuedConnection);
        };
        auto result = std::make_shared<chance::ChanceResult>(
            chance::RunChance(m_runPlan.plan, m_runOptions, &m_cancel, progress));
        QMetaObject::invokeMethod(
            this, [this, result] { finished(result); }, Qt::QueuedConnection);
    });
}

void frmChance::cancel() {
    m_cancel = true;
}

void frmChance::finished(const std::shared_ptr<chance::ChanceResult>& result) {
    if (m_worker.joinable()) m_worker.join();
    m_run->setEnabled(true);
    m_cancelButton->setEnabled(false);
    m_progress->setValue(result->cancelled ? 0 : 1000);
    if (result->cancelled) {
        // The last complete result stays, said to be out of date.
        markStale(Stale::Cancelled);
    } else {
        m_plan = m_runPlan.plan;
        m_planFuture = std::move(m_runPlan.future);
        m_planToday = std::move(m_runPlan.today);
        m_planEntries = std::move(m_runPlan.entries);
        m_history = std::move(m_runHistory);
        m_options = m_runOptions;
        if (m_options.history) m_options.history = &m_history;
        m_result = std::make_unique<chance::ChanceResult>(std::move(*result));
        m_stale = m_changedDuringRun ? Stale::PlanChanged : Stale::No;
        showResult();
    }
    m_run->setFocus(Qt::OtherFocusReason);
}

void frmChance::markStale(Stale why) {
    if (!m_result) return;
    m_stale = why;
    showStale();
}

double frmChance::buyingPower(double firstYearMonthly) const {
    return chance::BuyingPower(m_plan, firstYearMonthly);
}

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
    for (QLabel* l : {m_answer, m_meaning, m_chance, m_tested, m_sustainable, m_ranOut}) {
        QPalette palette = l->palette();
        const QColor text =
            note.isEmpty() ? QApplication::palette().color(QPalette::WindowText) : kDimmed;
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, text);
        l->setPalette(palette);
        l->setAccessibleDescription(l->text().isEmpty() || note.isEmpty()
                                        ? l->text()
                                        : l->text() + QLatin1Char(' ') + note);
    }
}

QStringList frmChance::answerLines() const {
    if (!m_result) return {};
    QStringList lines;
    for (QLabel* l : {m_answer, m_meaning, m_chance, m_tested, m_sustainable, m_ranOut})
        if (!l->text().isEmpty()) lines << l->text();
    return lines;
}

void frmChance::showResult() {
    for (const char* name : {"cmdCopyValues", "cmdSaveValues", "cmdPrint"})
        child<QPushButton>(name)->setEnabled(m_result != nullptr);
    for (QAction* a : m_fan->actions())
        a->setEnabled(m_result != nullptr);
    if (!m_result) {
        for (QLabel* l : {m_answer, m_meaning, m_chance, m_tested, m_sustainable, m_ranOut})
            l->clear();
        m_stale = Stale::No;
        showStale();
        fillTable();
        drawFan();
        drawHistogram();
        return;
    }
    const chance::ChanceResult& r = *m_result;
    const int percent = wholePercent(r);
    const int years = m_plan.retirementYears;
    const QString allYears =
        years == 1 ? QStringLiteral("its one year") : QStringLiteral("all %1 years").arg(years);
    m_answer->setText(
        QStringLiteral("%1 % chance that the money lasts %2").arg(percent).arg(allYears));

    const bool plansOwn = m_options.withdrawal < 0;
    const double tested =
        plansOwn ? (m_options.rule == chance::SpendingRule::Fixed ? m_plan.fixedWithdrawal
                                                                  : m_plan.variableWithdrawal)
                 : m_options.withdrawal;
    QString meaning = QStringLiteral("In %1 of %2 trials, each with its own yearly interest and "
                                     "inflation, the money lasted %3 of retirement; in the others "
                                     "it ran out sooner.")
                          .arg(count(r.lasted), count(r.trials), allYears);
    if (plansOwn)
        meaning += QStringLiteral(" The withdrawal tested is the plan's own, and the plan is "
                                  "built to spend its last dollar in its last month: a trial "
                                  "whose years go a little worse than the plan's rates runs out, "
                                  "which is why about half the trials fall short.");
    meaning += QStringLiteral(" A withdrawal of %1 a month lasts in 90 % of trials.")
                   .arg(money(r.sustainable[2]));
    m_meaning->setText(meaning);

    m_chance->setText(QStringLiteral("Chance that the money lasts: %1 % (%2 of %3 trials)")
                          .arg(percent)
                          .arg(count(r.lasted), count(r.trials)));
    m_tested->setText(
        QStringLiteral("Withdrawal tested: %1 a month in the first retirement year, before tax, "
                       "in that year's dollars, %2; its buying power is %3 a month in today's "
                       "dollars after tax.")
            .arg(money(tested),
                 m_options.rule == chance::SpendingRule::Fixed
                     ? QStringLiteral("the same every year")
                     : QStringLiteral("growing each year with inflation"),
                 money(buyingPower(tested))));
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QStringLiteral("%1 % chance: %2 (%3 today after tax)")
                     .arg(chance::kChances[i])
                     .arg(money(r.sustainable[i]), money(buyingPower(r.sustainable[i])));
    if (const QString worst = worstCase(r, m_options, buyingPower(r.worst)); !worst.isEmpty())
        parts << worst;
    m_sustainable->setText(QStringLiteral("Sustainable withdrawals, monthly in the first "
                                          "retirement year, before tax: ") +
                           parts.join(QStringLiteral("; ")) + QLatin1Char('.'));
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
        ranOut += QStringLiteral(" Starting years that fail: ") +
                  starts.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    m_ranOut->setText(ranOut.trimmed());
    showStale();
    fillTable();
    drawFan();
    drawHistogram();
}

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

QString frmChance::valuesText() const {
    if (!m_result) return {};
    QString text;
    for (const QString& line : answerLines())
        text += line + QLatin1Char('\n');
    if (m_stale != Stale::No) text += m_staleNote->text() + QLatin1Char('\n');
    return text + QLatin1Char('\n') + tabSeparated();
}

void frmChance::copyValues() {
    if (!m_result) return;
    QApplication::clipboard()->setText(valuesText());
}

void frmChance::saveValues() {
    if (!m_result) return;
    // The person picks a CSV file, or a workbook with every figure a number cell, which a
    // spreadsheet in any language reads as numbers.
    saveChosenSheet(
        {*m_dialog, m_ps, m_services.messages, this},
        {.title = QStringLiteral("Select folder and name for the chance of lasting")},
        [this] { return chance::ChanceCsv(*m_result, m_plan, m_options); },
        [this] { return chance::ChanceWorkbookSheet(*m_result, m_plan, m_options); });
}

void frmChance::print() {
    if (!m_result) return;
    preparePrintDialog(*m_dialog);
    if (m_dialog->ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
    PrintSurface& surface = m_services.printer;
    surface.printLine(caption());
    surface.emptyLine();
    for (const QString& line : answerLines())
        surface.printLine(line);
    if (m_stale != Stale::No) surface.printLine(m_staleNote->text());
    surface.emptyLine();

    // The settings of the run, then the plan it answered for.
    surface.printLine(QStringLiteral("The settings of the trials"));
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
        if (o.source == chance::Source::Bootstrap) {
            setting(QStringLiteral("Trials"), count(o.trials));
            setting(QStringLiteral("Seed"), QString::number(o.seed));
        }
    }
    setting(QStringLiteral("Withdrawal"),
            o.withdrawal < 0 ? QStringLiteral("the plan's own") : money(o.withdrawal));
    setting(QStringLiteral("Fixed withdrawal"),
            o.rule == chance::SpendingRule::Fixed ? QStringLiteral("yes") : QStringLiteral("no"));
    surface.emptyLine();
    for (std::size_t i = 1; i < m_planEntries.size(); ++i) {
        const PrintoutLine& line = m_planEntries[i];
        if (line.hasValue)
            setting(line.label, line.value);
        else
            surface.printLine(line.label);
    }

    surface.newPage();
    const bool today = m_today->isChecked();
    surface.printLine(today ? QStringLiteral("Balance by year in today's dollars")
                            : QStringLiteral("Balance by year in future dollars"));
    QString heading = QStringLiteral("Year").rightJustified(5);
    for (const char* h : {"10th", "25th", "Median", "75th", "90th"})
        heading += QString::fromLatin1(h).rightJustified(16);
    surface.printLine(heading);
    for (std::size_t y = 0; y < m_result->bands.size(); ++y) {
        QString text = QString::number(y).rightJustified(5);
        const auto& b = m_result->bands[y];
        for (double v : today ? b.today : b.future)
            text += money(v).rightJustified(16);
        surface.printLine(text);
    }
    // The two charts as the window shows them, each on half a page.
    surface.newPage();
    const double half = surface.pageHeight() / 2;
    surface.drawPicture(chartPicture(*m_fan->chart()), QRectF(0, 0, surface.pageWidth(), half));
    surface.drawPicture(chartPicture(*m_histogram->chart()),
                        QRectF(0, half, surface.pageWidth(), half));
    surface.endDocument();
}

} // namespace nestwise
