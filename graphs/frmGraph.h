// SPDX-License-Identifier: GPL-3.0-or-later
// frmGraph: the one class behind the six graph windows (frmGraphSavCum, frmGraphSavYr,
// frmGraphWdrCum, frmGraphWdrYr, frmGraphSavAndWdrCum, frmGraphSavAndWdrYr). Each is built from
// its window table: caption, place, data check boxes, line and grid options, the buttons Show,
// Save and Print, five navigation buttons, Label1 and the chart Graph1.
//
// How a command flows through it:
//  - Show runs both projections and the year checks of the window's kind through the main
//    screen. A failed check has shown its message and moved the focus on the main screen; the
//    window then closes itself and draws nothing. Otherwise the ticked boxes become the chart's
//    series; with no box ticked the window says so and keeps what it shows.
//  - Save draws as Show does (with Save's one difference), asks for a name and writes the
//    chart as a Windows Metafile. Print puts the chart as it stands on the top third of a page.
//  - A navigation button only asks for another window; the graph commands close this one and
//    show that one.
//  - The chart's context menu copies its values as a table or saves them as CSV.
#pragma once

#include "GraphSeries.h"
#include "GraphWindows.h"
#include "Services.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QChartView;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace nestwise {

struct PlanState;
struct SaveSite;
class MainScreenFields;

class frmGraph : public QWidget {
    Q_OBJECT
public:
    // A modeless window over `mainWindow`, destroyed when closed. `screen` is the main screen
    // the projections read their entries from.
    frmGraph(GraphWindow window, PlanState& ps, Services& services, MainScreenFields& screen,
             QWidget* mainWindow);
    ~frmGraph() override;

    GraphWindow window() const { return m_table.window; }
    const GraphWindowTable& table() const { return m_table; }

    // The control strip's present settings.
    GraphOptions options() const;

    QChartView* chartView() const { return m_view; }
    QPushButton* button(const QString& name) const;
    QCheckBox* checkBox(const QString& name) const;
    // dlgGraphSavCum: the one dialog object of this window.
    CommonDialog& dialog() { return *m_dialog; }
    // The drawing the chart shows, once Show or Save has drawn one.
    const std::optional<GraphDrawing>& drawing() const { return m_drawing; }

    QAction* copyValuesAction() const { return m_copyValues; }
    QAction* saveValuesAction() const { return m_saveValues; }

    // The button commands.
    void showGraph();  // cmbShowGraph
    void saveGraph();  // Command1
    void printGraph(); // Command2

    // The context menu of the chart.
    void copyValues();
    void saveValues();

Q_SIGNALS:
    // A navigation button asks for its target window.
    void navigationRequested(nestwise::GraphWindow target);
    // The window is closing, by its close box, Escape, a navigation button or a failed check.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter presses the focused button, and Show anywhere else in the window.
    void keyPressEvent(QKeyEvent* event) override;
    // The chart's tooltips: the series, year and value of the point under the pointer.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Show's steps for Show or Save; true when the chart now shows a new drawing.
    bool draw(GraphCommand command);
    void closeAfterFailedCheck();
    void message(const QString& msg);
    // Shows the tooltip of the point within reach of a place of the chart view, or none.
    bool showPointTip(const QPoint& inView, const QPoint& global);
    // Where the two saves choose their names and report their failures.
    SaveSite saveSite();

    const GraphWindowTable& m_table;
    PlanState& m_ps;
    Services& m_services;
    MainScreenFields& m_screen;
    std::unique_ptr<CommonDialog> m_dialog;
    std::vector<QCheckBox*> m_seriesBoxes;
    QRadioButton* m_patterned = nullptr;
    QRadioButton* m_solid = nullptr;
    QCheckBox* m_horizontal = nullptr;
    QCheckBox* m_vertical = nullptr;
    QPushButton* m_show = nullptr;
    QChartView* m_view = nullptr;
    QAction* m_copyValues = nullptr;
    QAction* m_saveValues = nullptr;
    std::optional<GraphDrawing> m_drawing;
};

} // namespace nestwise
