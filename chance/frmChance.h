// SPDX-License-Identifier: GPL-3.0-or-later
// frmChance: the chance-of-lasting window (Compute Results > "Chance of Lasting…", F8). It
// answers for the plan on the main screen: every Run first runs both projections as they stand
// (a failed check shows its message and stops there) and takes the plan from them. It runs at
// once when it opens and on Enter in any box; the trials run on a worker thread with a progress
// bar and Cancel. The answer comes first, in large type, across the top. The entries stand on
// the left: the trials and their yearly figures (with the stock share of a history file of
// stocks and bonds), then the spending: the withdrawal, its rule (growing with inflation, fixed
// or guardrails), the floor, and other income. On the right come what the answer means, the
// withdrawal tested and the sustainable ones with their buying power today, the chance that
// spending falls below the floor, and, as pages of their own, the fan chart, the chance curve,
// the end-balance histogram and the tables of the balance and of the spending by year. A change
// on the main screen, a Cancel or a refused entry keeps the last complete result on screen,
// marked out of date in words.
#pragma once

#include "Chance.h"
#include "MainPrintout.h"
#include "MainSite.h"
#include "Services.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

class QChartView;

namespace nestwise {

class frmChance : public QWidget {
    Q_OBJECT
public:
    explicit frmChance(const MainSite& site);
    ~frmChance() override;

    static QString caption();

    // Why the result on screen may no longer answer for what the window shows.
    enum class Stale { No, PlanChanged, Cancelled, Refused };

    // Runs both projections and takes the plan from them, then reads the boxes (refusing a bad
    // entry with its message and the focus back in the box) and starts the trials.
    void run();
    void cancel();
    bool running() const { return m_worker.joinable(); }
    bool hasResult() const { return m_result != nullptr; }
    Stale stale() const { return m_stale; }

    template <class T> T* child(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }

    // The percentile table as tab-separated text, future and today's dollars side by side.
    QString tabSeparated() const;
    // The answer, the withdrawals and the table, as Copy values puts them on the clipboard.
    QString valuesText() const;
    void copyValues();
    void saveValues(); // as CSV or as a workbook
    void print();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The plan as a run takes it, with its own projection by year for the chart.
    struct TakenPlan {
        chance::ChancePlan plan;
        std::vector<double> future, today;
        std::vector<PrintoutLine> entries;
    };
    TakenPlan takePlan() const;
    void followPlan(TakenPlan taken);
    void watchMainScreen();

    QLineEdit* addEntry(QGridLayout* grid, int& row, const char* name, const QString& label,
                        const QString& text, const QString& tip, int help);
    void addChoice(QGridLayout* grid, int& row, QComboBox* combo, const QString& label,
                   const QString& tip, int help);
    QTableWidget* addPercentileTable(const char* name, const char* headingName,
                                     const QString& yearHeading, const QString& accessible,
                                     int help);
    QLabel* addResultLine(QGridLayout* grid, int& row, const char* name);
    void buildEntries(QGridLayout* grid, int& row);
    void buildResults(QGridLayout* grid, int& row);
    QWidget* buildCharts();
    void connectControls();
    // Reads the entries of the spending, the income and the mix into `o`; false when one was
    // refused (its message shown).
    bool readSpending(chance::ChanceOptions& o, const chance::ChancePlan& plan, bool fourColumns);

    void finished(const std::shared_ptr<chance::ChanceResult>& result);
    void markStale(Stale why);
    void showResult();
    void showStale();
    void showFigures(); // the tables and the charts, from the result
    void fillTable();
    void fillSpending();
    void drawFan();
    void drawCurve();
    void drawHistogram();
    bool refuse(QLineEdit* box, const std::string& message);
    void chooseHistoryFile();
    void updateSource();
    void updateSpending();
    chance::SpendingRule rule() const;
    double testedWithdrawal() const;
    double buyingPower(double firstYearMonthly) const;
    QStringList answerLines() const;

    MainSite m_site;
    Services& m_services;
    PlanState& m_ps;
    std::unique_ptr<CommonDialog> m_dialog;
    // The plan, options and history of the result on screen.
    chance::ChancePlan m_plan;
    std::vector<double> m_planFuture, m_planToday; // the plan's own projection by year
    std::vector<PrintoutLine> m_planEntries;
    chance::ChanceOptions m_options;
    chance::History m_history;
    std::unique_ptr<chance::ChanceResult> m_result;
    Stale m_stale = Stale::No;
    // The plan the withdrawal box follows, and the run under way.
    TakenPlan m_latest;
    QString m_planWithdrawalText;
    TakenPlan m_runPlan;
    chance::ChanceOptions m_runOptions;
    chance::History m_runHistory;
    bool m_changedDuringRun = false;
    bool m_computing = false;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;

    QLineEdit* m_trials = nullptr;
    QLineEdit* m_sdSaving = nullptr;
    QLineEdit* m_sdRetirement = nullptr;
    QLineEdit* m_sdInflation = nullptr;
    QLineEdit* m_withdrawal = nullptr;
    QComboBox* m_rule = nullptr;
    QLineEdit* m_band = nullptr;
    QLineEdit* m_step = nullptr;
    QLineEdit* m_floor = nullptr;
    QLineEdit* m_income = nullptr;
    QLineEdit* m_incomeFrom = nullptr;
    QCheckBox* m_incomeLinked = nullptr;
    QLineEdit* m_stocksSaving = nullptr;
    QLineEdit* m_stocksRetirement = nullptr;
    bool m_fourColumns = false; // the history file chosen holds stocks and bonds
    QLineEdit* m_seed = nullptr;
    QPushButton* m_newSeed = nullptr;
    QComboBox* m_source = nullptr;
    QLineEdit* m_historyPath = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_historyWay = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_answer = nullptr;
    QLabel* m_meaning = nullptr;
    QLabel* m_staleNote = nullptr;
    QLabel* m_chance = nullptr;
    QLabel* m_tested = nullptr;
    QLabel* m_sustainable = nullptr;
    QLabel* m_floorLine = nullptr;
    QLabel* m_ranOut = nullptr;
    QCheckBox* m_today = nullptr;
    QChartView* m_fan = nullptr;
    QChartView* m_histogram = nullptr;
    QChartView* m_curve = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_table = nullptr;
    QTableWidget* m_spending = nullptr;
};

} // namespace nestwise
