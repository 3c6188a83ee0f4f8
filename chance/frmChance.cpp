// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmChance.h"

#include "HelpContexts.h"
#include "HistoryFile.h"
#include "SaveChosenFile.h"

#include "ContextHelp.h"
#include "EngineText.h"
#include "Format.h"
#include "GraphChart.h"
#include "PlanState.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

namespace nestwise {

namespace {

namespace help = helpcontext::chance;

// Okabe-Ito colours, as the graph windows use them.
const QColor kSkyBlue(86, 180, 233);
const QColor kBlue(0, 114, 178);
const QColor kVermilion(213, 94, 0);
const QColor kGreen(0, 158, 115);

QString money(double v) {
    return qs(formatNumber(v, kMoney));
}
QString count(double v) {
    return qs(formatNumber(v, "###,###,##0"));
}
// A short amount for an axis or a bar: $950, $12k, $1.3M.
QString shortMoney(double v) {
    const double a = std::fabs(v);
    if (a >= 1e6) return QStringLiteral("$%1M").arg(v / 1e6, 0, 'f', a >= 1e7 ? 0 : 1);
    if (a >= 1e3) return QStringLiteral("$%1k").arg(v / 1e3, 0, 'f', 0);
    return QStringLiteral("$%1").arg(v, 0, 'f', 0);
}
QString cents(double v) {
    return QString::number(std::round(v * 100) / 100 + 0.0, 'f', 2);
}

std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 | device()) % 1000000000000ULL;
}

// An amount as typed: an optional $, digits with optional grouping commas and one period.
bool readAmountText(QString text, double& value) {
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('$'))) text.remove(0, 1);
    text.remove(QLatin1Char(','));
    const std::string s = text.toStdString();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && value >= 0 &&
           std::isfinite(value);
}

const char* const kWithdrawalRefused = "The monthly withdrawal must be an amount of 0 or more.";
const char* const kNoHistoryFile = "Choose a history file first.";

} // namespace

frmChance::frmChance(Services& services, PlanState& ps, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog), m_services(services), m_ps(ps) {
    setObjectName(QStringLiteral("frmChance"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    m_dialog = m_services.makeDialog(this);
    resize(1000, 700);

    auto* grid = new QGridLayout;
    int row = 0;
    auto entry = [&](const char* name, const QString& label, const QString& text,
                     const QString& tip, int help) {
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
    };
    m_trials = entry("txtTrials", QStringLiteral("&Trials:"), QStringLiteral("10,000"),
                     QStringLiteral("How many plans to run, from 100 to 1,000,000"), help::kTrials);
    m_sdSaving = entry("txtSdSaving",
                       QStringLiteral("Ups and downs of the interest &before "
                                      "retirement (points):"),
                       QStringLiteral("10"),
                       QStringLiteral("Standard deviation of the yearly interest while saving"),
                       help::kSpread);
    m_sdRetirement =
        entry("txtSdRetirement",
              QStringLiteral("Ups and downs of the interest &during retirement (points):"),
              QStringLiteral("8"),
              QStringLiteral("Standard deviation of the yearly interest while withdrawing"),
              help::kSpread);
    m_sdInflation =
        entry("txtSdInflation", QStringLiteral("Ups and downs of &inflation (points):"),
              QStringLiteral("1.0"), QStringLiteral("Standard deviation of the yearly inflation"),
              help::kSpread);
    m_withdrawal = entry("txtWithdrawal", QStringLiteral("Monthly &withdrawal to test:"), {},
                         QStringLiteral("The first year's monthly withdrawal; it grows each year "
                                        "with the drawn inflation"),
                         help::kWithdrawal);
    m_fixed = new QCheckBox(QStringLiteral("&Fixed monthly withdrawal"), this);
    m_fixed->setObjectName(QStringLiteral("chkFixed"));
    m_fixed->setAccessibleName(QStringLiteral("Fixed monthly withdrawal"));
    m_fixed->setToolTip(QStringLiteral("Test the plan's fixed withdrawal, which does not grow"));
    setHelpContext(m_fixed, help::kWithdrawal);
    grid->addWidget(m_fixed, row++, 1);
    m_seed = entry("txtSeed", QStringLiteral("&Seed:"), QString::number(freshSeed()),
                   QStringLiteral("The same seed gives the same trials again"), help::kSeed);
    auto* newSeed = new QPushButton(QStringLiteral("&New seed"), this);
    newSeed->setObjectName(QStringLiteral("cmdNewSeed"));
    newSeed->setAccessibleName(QStringLiteral("New seed"));
    newSeed->setToolTip(QStringLiteral("Sets a new seed"));
    setHelpContext(newSeed, help::kSeed);
    grid->addWidget(newSeed, row - 1, 2);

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
    m_historyPath = entry("txtHistoryFile", QStringLiteral("&History file:"), {},
                          QStringLiteral("A CSV file of year, interest percent, inflation percent"),
                          help::kSource);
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
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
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

    auto label = [&](const char* name, const QString& accessible) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAccessibleName(accessible);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setHelpContext(l, help::kResults);
        grid->addWidget(l, row++, 0, 1, 3);
        return l;
    };
    m_chance = label("lblChance", QStringLiteral("Chance that the money lasts"));
    m_sustainable = label("lblSustainable", QStringLiteral("Sustainable withdrawals"));
    m_ranOut = label("lblRanOut", QStringLiteral("Trials that ran out"));

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tblPercentiles"));
    m_table->setAccessibleName(QStringLiteral("Percentiles of the balance by year"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setMinimumHeight(
        m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth() +
        5 * m_table->verticalHeader()->defaultSectionSize()); // five years in view in any font
    setHelpContext(m_table, help::kTable);
    grid->addWidget(m_table, row, 0, 1, 3);
    auto* tableButtons = new QHBoxLayout;
    const std::pair<const char*, QString> buttons[] = {
        {"cmdCopyValues", QStringLiteral("&Copy values")},
        {"cmdSaveValuesCsv", QStringLiteral("Save &values as CSV\u2026")},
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
    grid->addLayout(tableButtons, row + 1, 0, 1, 3);

    // The charts on the right: the fan chart over the histogram.
    auto* charts = new QGridLayout;
    m_today = new QCheckBox(QStringLiteral("&Today's dollars"), this);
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
    auto* saveAction = new QAction(QStringLiteral("Save values as CSV\u2026"), m_fan);
    saveAction->setObjectName(QStringLiteral("actSaveValuesCsv"));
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

    auto* top = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    left->setLayout(grid);
    top->addWidget(left, 1);
    top->addLayout(charts, 1);

    connect(m_run, &QPushButton::clicked, this, &frmChance::run);
    connect(m_cancelButton, &QPushButton::clicked, this, &frmChance::cancel);
    connect(newSeed, &QPushButton::clicked, this,
            [this] { m_seed->setText(QString::number(freshSeed())); });
    connect(m_fixed, &QCheckBox::toggled, this, [this](bool fixed) {
        // A withdrawal typed by the person stays; the plan's own follows the choice.
        if (m_withdrawal->text() == m_planWithdrawalText) {
            m_planWithdrawalText =
                cents(fixed ? m_plan.fixedWithdrawal : m_plan.variableWithdrawal);
            m_withdrawal->setText(m_planWithdrawalText);
        }
    });
    connect(m_source, &QComboBox::currentIndexChanged, this, &frmChance::updateSource);
    connect(m_browse, &QPushButton::clicked, this, &frmChance::chooseHistoryFile);
    connect(m_today, &QCheckBox::toggled, this, &frmChance::drawFan);
    connect(child<QPushButton>("cmdCopyValues"), &QPushButton::clicked, this,
            &frmChance::copyValues);
    connect(copyAction, &QAction::triggered, this, &frmChance::copyValues);
    connect(child<QPushButton>("cmdSaveValuesCsv"), &QPushButton::clicked, this,
            &frmChance::saveValuesAsCsv);
    connect(saveAction, &QAction::triggered, this, &frmChance::saveValuesAsCsv);
    connect(child<QPushButton>("cmdPrint"), &QPushButton::clicked, this, &frmChance::print);
    setHelpContext(this, help::kWindow);
    enableContextHelp(this, *m_dialog);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { running() ? cancel() : (void)close(); });
    updateSource();
    m_trials->setFocus(Qt::OtherFocusReason);
}

frmChance::~frmChance() {
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

QString frmChance::caption() {
    return QStringLiteral("Chance of Lasting");
}

void frmChance::setPlan(const chance::ChancePlan& plan, const PlanState& ps) {
    if (running()) return;
    m_plan = plan;
    m_planFuture.assign(1, ps.StartBal);
    m_planToday.assign(1, ps.StartBal);
    for (int y = 1; y <= plan.savingYears; ++y) {
        m_planFuture.push_back(ps.BalYr[static_cast<std::size_t>(y)]);
        m_planToday.push_back(ps.WorthYr[static_cast<std::size_t>(y)]);
    }
    for (int g = 1; g <= plan.retirementYears; ++g) {
        m_planFuture.push_back(ps.RBalYr[static_cast<std::size_t>(g)]);
        m_planToday.push_back(ps.RWorthYr[static_cast<std::size_t>(g)]);
    }
    m_planWithdrawalText =
        cents(m_fixed->isChecked() ? plan.fixedWithdrawal : plan.variableWithdrawal);
    m_withdrawal->setText(m_planWithdrawalText);
    m_result.reset();
    showResult();
}

void frmChance::updateSource() {
    const bool history = m_source->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{m_historyPath, m_browse, m_historyWay})
        w->setEnabled(history);
    for (QWidget* w : std::initializer_list<QWidget*>{m_sdSaving, m_sdRetirement, m_sdInflation})
        w->setEnabled(!history);
}

void frmChance::chooseHistoryFile() {
    m_dialog->DialogTitle = QStringLiteral("Choose a history file");
    m_dialog->Filter = QStringLiteral("CSV files|*.csv");
    m_dialog->CancelError = true;
    if (m_dialog->ShowOpen() == DialogResult::Cancelled) return;
    if (!m_dialog->FileName.isEmpty()) m_historyPath->setText(m_dialog->FileName);
}

bool frmChance::refuse(QLineEdit* box, const std::string& message) {
    m_services.messages.message(this, qs(message));
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

void frmChance::run() {
    if (running()) return;
    chance::ChanceOptions o;
    std::string m;
    if (!(m = chance::ReadTrials(m_trials->text().toStdString(), o.trials)).empty())
        return (void)refuse(m_trials, m);
    const bool history = m_source->currentIndex() == 1;
    if (!history) {
        for (auto [box, into] : {std::pair{m_sdSaving, &o.sdSaving},
                                 {m_sdRetirement, &o.sdRetirement},
                                 {m_sdInflation, &o.sdInflation}})
            if (!(m = chance::ReadSpread(box->text().toStdString(), *into)).empty())
                return (void)refuse(box, m);
    }
    o.fixed = m_fixed->isChecked();
    if (m_withdrawal->text() != m_planWithdrawalText) {
        if (!readAmountText(m_withdrawal->text(), o.withdrawal))
            return (void)refuse(m_withdrawal, kWithdrawalRefused);
    }
    if (!(m = chance::ReadSeed(m_seed->text().toStdString(), o.seed)).empty())
        return (void)refuse(m_seed, m);
    if (history) {
        const QString path = m_historyPath->text();
        if (path.isEmpty()) {
            m_services.messages.message(this, QString::fromLatin1(kNoHistoryFile));
            m_browse->setFocus(Qt::OtherFocusReason);
            return;
        }
        chance::History h = chance::readHistoryFile(path);
        if (h.ok()) h.error = chance::HistoryTooShort(h, path.toStdString(), m_plan.years());
        if (!h.ok()) {
            m_services.messages.message(this, qs(h.error));
            m_browse->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_history = std::move(h);
        o.history = &m_history;
        o.source = m_historyWay->currentIndex() == 0 ? chance::Source::EveryStart
                                                     : chance::Source::Bootstrap;
    }
    m_options = o;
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
            chance::RunChance(m_plan, m_options, &m_cancel, progress));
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
    // A cancelled run shows nothing of itself; the last complete result goes too, since its
    // entries may no longer be those in the boxes.
    if (result->cancelled)
        m_result.reset();
    else
        m_result = std::make_unique<chance::ChanceResult>(std::move(*result));
    showResult();
    m_run->setFocus(Qt::OtherFocusReason);
}

void frmChance::showResult() {
    for (const char* name : {"cmdCopyValues", "cmdSaveValuesCsv", "cmdPrint"})
        child<QPushButton>(name)->setEnabled(m_result != nullptr);
    for (QAction* a : m_fan->actions())
        a->setEnabled(m_result != nullptr);
    m_table->clear();
    m_table->setRowCount(0);
    if (!m_result) {
        m_chance->clear();
        m_sustainable->clear();
        m_ranOut->clear();
        drawFan();
        drawHistogram();
        return;
    }
    const chance::ChanceResult& r = *m_result;
    m_chance->setText(
        QStringLiteral("The money lasts all %1 years in %2 of %3 trials (%4 %)")
            .arg(m_plan.retirementYears)
            .arg(count(r.lasted), count(r.trials), QString::number(r.chancePercent(), 'f', 1)));
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QStringLiteral("%1 % chance: %2")
                     .arg(chance::kChances[i])
                     .arg(money(r.sustainable[i]));
    m_sustainable->setText(QStringLiteral("Sustainable first-year monthly withdrawal: ") +
                           parts.join(QStringLiteral("; ")));
    const int median = chance::MedianRunOutYear(r);
    QString ranOut = median ? QStringLiteral("The trials that run out do so in year %1 at the "
                                             "median.")
                                  .arg(median)
                            : QString();
    if (!r.failedStarts.empty()) {
        QStringList years;
        for (double y : r.failedStarts)
            years << QString::number(y, 'g', 10);
        ranOut += QStringLiteral(" Starting years that fail: ") + years.join(QStringLiteral(", ")) +
                  QLatin1Char('.');
    }
    m_ranOut->setText(ranOut.trimmed());

    const QStringList headings = {
        QStringLiteral("Year"),         QStringLiteral("Period"),     QStringLiteral("10th"),
        QStringLiteral("25th"),         QStringLiteral("Median"),     QStringLiteral("75th"),
        QStringLiteral("90th"),         QStringLiteral("10th today"), QStringLiteral("25th today"),
        QStringLiteral("Median today"), QStringLiteral("75th today"), QStringLiteral("90th today")};
    m_table->setColumnCount(static_cast<int>(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setRowCount(static_cast<int>(r.bands.size()));
    for (int y = 0; y < static_cast<int>(r.bands.size()); ++y) {
        const auto& band = r.bands[static_cast<std::size_t>(y)];
        QStringList cells = {QString::number(y), y == 0 ? QStringLiteral("Start")
                                                 : y <= m_plan.savingYears
                                                     ? QStringLiteral("Saving")
                                                     : QStringLiteral("Retirement")};
        for (double v : band.future)
            cells << money(v);
        for (double v : band.today)
            cells << money(v);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(y, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    drawFan();
    drawHistogram();
}

void frmChance::drawFan() {
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const bool today = m_today->isChecked();
    if (m_result) {
        const auto& bands = m_result->bands;
        auto line = [&](auto pick) {
            auto* s = new QLineSeries;
            for (std::size_t y = 0; y < bands.size(); ++y)
                s->append(static_cast<qreal>(y), pick(bands[y]));
            return s;
        };
        auto at = [today](int i) {
            return
                [today, i](const chance::YearBand& b) { return today ? b.today[i] : b.future[i]; };
        };
        auto band = [&](int lo, int hi, const QString& name, QColor colour) {
            QLineSeries* upper = line(at(hi));
            QLineSeries* lower = line(at(lo));
            auto* area = new QAreaSeries(upper, lower);
            // An area does not own the lines it spans; they go with it.
            upper->setParent(area);
            lower->setParent(area);
            area->setName(name);
            colour.setAlpha(110);
            area->setBrush(colour);
            area->setPen(QPen(colour, 1));
            chart->addSeries(area);
        };
        band(0, 4, QStringLiteral("10th\u201390th"), kSkyBlue);
        band(1, 3, QStringLiteral("25th\u201375th"), kBlue);
        QLineSeries* median = line(at(2));
        median->setName(QStringLiteral("Median"));
        median->setPen(QPen(kVermilion, 2));
        chart->addSeries(median);
        auto* plan = new QLineSeries;
        const auto& own = today ? m_planToday : m_planFuture;
        for (std::size_t y = 0; y < own.size(); ++y)
            plan->append(static_cast<qreal>(y), own[y]);
        plan->setName(QStringLiteral("The plan"));
        plan->setPen(QPen(kGreen, 2, Qt::DashLine));
        chart->addSeries(plan);
        for (QLineSeries* s : {median, plan}) {
            const QString name = s->name();
            connect(s, &QLineSeries::hovered, m_fan, [this, name](const QPointF& p, bool on) {
                if (!on) return QToolTip::hideText();
                QToolTip::showText(QCursor::pos(),
                                   QStringLiteral("%1, year %2: %3")
                                       .arg(name)
                                       .arg(std::lround(p.x()))
                                       .arg(money(p.y())),
                                   m_fan);
            });
        }
        chart->createDefaultAxes();
        if (auto axes = chart->axes(Qt::Vertical); !axes.isEmpty()) {
            auto* y = static_cast<QValueAxis*>(axes.first());
            y->applyNiceNumbers();
            y->setLabelFormat(QStringLiteral("$%.0f"));
        }
        if (auto axes = chart->axes(Qt::Horizontal); !axes.isEmpty()) {
            auto* x = static_cast<QValueAxis*>(axes.first());
            x->setTickType(QValueAxis::TicksDynamic);
            x->setTickAnchor(0);
            x->setTickInterval(bands.size() > 40 ? 10 : 5);
            x->setLabelFormat(QStringLiteral("%d"));
            x->setTitleText(QStringLiteral("Year"));
        }
        const auto& last = bands.back();
        const double* v = today ? last.today : last.future;
        m_fan->setAccessibleDescription(
            QStringLiteral("Balance by year in %1, years 0 to %2. At the end the median is %3, "
                           "the middle half lies from %4 to %5 and four in five trials from %6 "
                           "to %7; the plan itself ends at %8.")
                .arg(today ? QStringLiteral("today's dollars") : QStringLiteral("future dollars"))
                .arg(static_cast<int>(bands.size()) - 1)
                .arg(money(v[2]), money(v[1]), money(v[3]), money(v[0]), money(v[4]),
                     money(own.back())));
    } else {
        m_fan->setAccessibleDescription(QStringLiteral("No trials run yet."));
    }
    chart->setTitle(today ? QStringLiteral("Balance in today's dollars")
                          : QStringLiteral("Balance in future dollars"));
    QChart* old = m_fan->chart();
    m_fan->setChart(chart);
    delete old;
}

void frmChance::drawHistogram() {
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Balance left at the end"));
    if (m_result && m_result->trials > 0) {
        const auto& r = *m_result;
        std::vector<double> lasted;
        int ranOut = 0;
        for (std::size_t t = 0; t < r.endBalance.size(); ++t) {
            if (r.runOutYear[t])
                ++ranOut;
            else
                lasted.push_back(r.endBalance[t]);
        }
        constexpr int kBins = 12;
        QStringList categories{QStringLiteral("ran out")};
        auto* set = new QBarSet(QStringLiteral("Trials"));
        *set << ranOut;
        if (!lasted.empty()) {
            std::sort(lasted.begin(), lasted.end());
            // Up to the 99th percentile, so that a few huge ends do not squeeze the rest.
            const double top = std::max(chance::Percentile(lasted, 99), lasted.front() + 1);
            const double width = (top - std::min(0.0, lasted.front())) / kBins;
            // The end balances from the lowest (or 0) up; the last bar takes all above.
            std::vector<int> bins(kBins, 0);
            for (double v : lasted)
                ++bins[static_cast<std::size_t>(std::clamp(
                    static_cast<int>((v - std::min(0.0, lasted.front())) / width), 0, kBins - 1))];
            const double low = std::min(0.0, lasted.front());
            for (int b = 0; b < kBins; ++b) {
                *set << bins[static_cast<std::size_t>(b)];
                const bool last = b + 1 == kBins;
                const double edge = low + (last ? b : b + 1) * width;
                categories << (last ? QStringLiteral("over ") : QStringLiteral("to ")) +
                                  shortMoney(edge);
            }
        }
        set->setColor(kBlue);
        auto* series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        auto* axis = new QBarCategoryAxis;
        axis->append(categories);
        axis->setLabelsAngle(-90);
        chart->addAxis(axis, Qt::AlignBottom);
        series->attachAxis(axis);
        auto* counts = new QValueAxis;
        counts->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(counts, Qt::AlignLeft);
        series->attachAxis(counts);
        counts->applyNiceNumbers();
        const int median = chance::MedianRunOutYear(r);
        m_histogram->setAccessibleDescription(
            QStringLiteral("%1 of %2 trials ran out%3; the others end with up to %4.")
                .arg(count(ranOut), count(r.trials),
                     median ? QStringLiteral(", in year %1 at the median").arg(median) : QString(),
                     money(lasted.empty() ? 0 : lasted.back())));
        connect(series, &QBarSeries::hovered, m_histogram,
                [this, categories, set](bool on, int index) {
                    if (!on) return QToolTip::hideText();
                    QToolTip::showText(QCursor::pos(),
                                       QStringLiteral("%1: %2 trials")
                                           .arg(categories.value(index))
                                           .arg(count(set->at(index))),
                                       m_histogram);
                });
    } else {
        m_histogram->setAccessibleDescription(QStringLiteral("No trials run yet."));
    }
    QChart* old = m_histogram->chart();
    m_histogram->setChart(chart);
    delete old;
}

QString frmChance::tabSeparated() const {
    QStringList lines;
    QStringList headings;
    for (int c = 0; c < m_table->columnCount(); ++c)
        headings << m_table->horizontalHeaderItem(c)->text();
    lines << headings.join(QLatin1Char('\t'));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_table->columnCount(); ++c)
            cells << m_table->item(r, c)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void frmChance::copyValues() {
    if (!m_result) return;
    QApplication::clipboard()->setText(tabSeparated());
}

void frmChance::saveValuesAsCsv() {
    if (!m_result) return;
    SaveRequest request;
    request.title = QStringLiteral("Select folder and name for the chance of lasting");
    request.filter = QStringLiteral("CSV files|*.csv");
    request.extension = QStringLiteral(".csv");
    const std::string csv = chance::ChanceCsv(*m_result, m_plan, m_options);
    saveChosenFile({*m_dialog, m_ps, m_services.messages, this}, request, std::string_view(csv));
}

void frmChance::print() {
    if (!m_result) return;
    preparePrintDialog(*m_dialog);
    // Printing reports nothing: whatever goes wrong, the command just ends.
    try {
        if (m_dialog->ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
        PrintSurface& surface = m_services.printer;
        surface.printLine(caption());
        surface.emptyLine();
        surface.printLine(m_chance->text());
        for (int i = 0; i < 4; ++i)
            surface.printLine(QStringLiteral("Sustainable withdrawal at %1 % chance: %2")
                                  .arg(chance::kChances[i])
                                  .arg(money(m_result->sustainable[i])));
        if (!m_ranOut->text().isEmpty()) surface.printLine(m_ranOut->text());
        surface.emptyLine();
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
        surface.newPage();
        surface.drawPicture(chartPicture(*m_fan->chart()),
                            QRectF(0, 0, surface.pageWidth(), surface.pageHeight() / 2));
        surface.endDocument();
    } catch (...) {
    }
}

} // namespace nestwise
