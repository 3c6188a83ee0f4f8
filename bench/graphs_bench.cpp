// SPDX-License-Identifier: GPL-3.0-or-later
// Graph speed for the longest plan, 99 years of saving and 99 of withdrawing, in the cumulative
// both-period window with all four series ticked (199 points each):
// - Show: one click of the window's Show on an unchanged plan, until its chart is rendered
//   into an image of the window's size. The click goes through the window itself, so that the
//   chart is set into the window's chart view (which sizes the view from the chart) and the
//   chart the view showed before is deleted, as the event loop does it; the image is painted
//   by the view, as the screen is;
// - the metafile write of that chart, as Save does it after its redraw.
// The projections run once before timing; on an unchanged plan Show does not run them again.
#include "DesktopServices.h"
#include "EngineText.h"
#include "GraphChart.h"
#include "GraphSeries.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "WmfWriter.h"
#include "WorkedPlan.h"
#include "frmGraph.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

using namespace nestwise;

namespace {

constexpr int kPixels = 15; // twips per logical pixel

struct LongestPlan {
    PlanState ps;
    InMemoryScreen screen{ps};

    LongestPlan() {
        InitPlanState(ps);
        // The worked plan over the longest periods.
        test::enter(screen, test::kWorkedPlanEntries);
        screen.setText(Box::txtYrs, "99");
        screen.setText(Box::txtRYrs, "99");
        ComputeSavings(ps, screen);
        if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
    }
};

const GraphWindowTable& window() {
    return graphWindowTable(GraphWindow::SavAndWdrCum);
}
QSize windowSize() {
    return QSize(window().windowPlace.width / kPixels, window().windowPlace.height / kPixels);
}
QSizeF chartSize() {
    return QSizeF(window().graph.width / kPixels, window().graph.height / kPixels);
}

GraphOptions patterned() {
    GraphOptions o;
    o.patterned = true;
    o.vertical = true;
    return o;
}

void show(benchmark::State& state) {
    LongestPlan plan;
    DesktopServices desktop;
    frmGraph graph(GraphWindow::SavAndWdrCum, plan.ps, desktop.services(), plan.screen, nullptr);
    const GraphOptions options = patterned();
    graph.findChild<QRadioButton*>(qs(graphctl::kPatternedName))->setChecked(options.patterned);
    graph.checkBox(qs(graphctl::kVerticalName))->setChecked(options.vertical);
    QPushButton* showButton = graph.button(qs(graphctl::kShowName));
    QWidget* view = graph.chartView();
    QImage image(windowSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        showButton->click();
        // What the event loop does before the window repaints: it deletes the chart the view
        // showed before and handles what the new one has posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        image.fill(Qt::lightGray);
        view->render(&image, view->pos());
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!plan.ps.Prompt.empty()) state.SkipWithError(plan.ps.Prompt.c_str());
    if (!graph.drawing() || graph.drawing()->series.empty()) state.SkipWithError("nothing drawn");
}

void metafile(benchmark::State& state) {
    LongestPlan plan;
    const GraphDrawing drawing =
        graphDrawing(GraphWindow::SavAndWdrCum, plan.ps, patterned(), GraphCommand::Save);
    GraphScene graph(drawing, chartSize());
    for (auto _ : state) {
        QByteArray bytes = chartMetafile(graph.chart());
        benchmark::DoNotOptimize(bytes.data());
    }
    if (!plan.ps.Prompt.empty()) state.SkipWithError(plan.ps.Prompt.c_str());
}

} // namespace

BENCHMARK(show)->Name("graphs/show_99_plus_99_years_4_series")->Unit(benchmark::kMillisecond);
BENCHMARK(metafile)
    ->Name("graphs/metafile_write_99_plus_99_years_4_series")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
