// SPDX-License-Identifier: GPL-3.0-or-later
// frmChance: the chance-of-lasting window (Compute Results > "Chance of Lasting…", F8). The
// command gives it the plan after both projections ran; Run reads the boxes (refusing a bad
// entry with its message and the focus back in the box), runs the trials on worker threads
// with a progress bar and Cancel, and shows the chance, the sustainable withdrawals, the fan
// chart, the percentile table and the end-balance histogram. A cancelled run shows nothing.
#pragma once

#include "Chance.h"
#include "Services.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class QChartView;

namespace nestwise {

struct PlanState;

class frmChance : public QWidget {
    Q_OBJECT
public:
    frmChance(Services& services, PlanState& ps, QWidget* mainWindow);
    ~frmChance() override;

    static QString caption();

    // The plan to test, with its own projection (from the plan state) for the chart.
    void setPlan(const chance::ChancePlan& plan, const PlanState& ps);

    void run();
    void cancel();
    bool running() const { return m_worker.joinable(); }
    bool hasResult() const { return m_result != nullptr; }

    template <class T> T* child(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }

    // The percentile table as tab-separated text and as the CSV of --chance.
    QString tabSeparated() const;
    void copyValues();
    void saveValuesAsCsv();
    void print();

private:
    void finished(const std::shared_ptr<chance::ChanceResult>& result);
    void showResult();
    void drawFan();
    void drawHistogram();
    bool refuse(QLineEdit* box, const std::string& message);
    void chooseHistoryFile();
    void updateSource();

    Services& m_services;
    PlanState& m_ps;
    std::unique_ptr<CommonDialog> m_dialog;
    chance::ChancePlan m_plan;
    std::vector<double> m_planFuture, m_planToday; // the plan's own projection by year
    QString m_planWithdrawalText;
    chance::ChanceOptions m_options;
    chance::History m_history;
    std::unique_ptr<chance::ChanceResult> m_result;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;

    QLineEdit* m_trials = nullptr;
    QLineEdit* m_sdSaving = nullptr;
    QLineEdit* m_sdRetirement = nullptr;
    QLineEdit* m_sdInflation = nullptr;
    QLineEdit* m_withdrawal = nullptr;
    QCheckBox* m_fixed = nullptr;
    QLineEdit* m_seed = nullptr;
    QComboBox* m_source = nullptr;
    QLineEdit* m_historyPath = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_historyWay = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_chance = nullptr;
    QLabel* m_sustainable = nullptr;
    QLabel* m_ranOut = nullptr;
    QCheckBox* m_today = nullptr;
    QChartView* m_fan = nullptr;
    QChartView* m_histogram = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace nestwise
