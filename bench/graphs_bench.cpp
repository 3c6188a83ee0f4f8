// SPDX-License-Identifier: GPL-3.0-or-later
// Graph speed for the longest plan, 99 years of saving and 99 of withdrawing, in the cumulative
// both-period window with all four series ticked (199 points each):
// - Show: the series from the plan state, the chart built and rendered into an image of the
//   window's size, as one click of "Show" on an unchanged plan does it;
// - the metafile write of that chart, as Save does it after its redraw.
// The projections run once before timing; on an unchanged plan Show does not run them again.
#include "GraphChart.h"
#include "GraphSeries.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "WmfWriter.h"

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace nestwise;

namespace {

constexpr int kPixels = 15; // twips per logical pixel

struct LongestPlan {
    PlanState ps;
    InMemoryScreen screen{ps};

    LongestPlan() {
        InitPlanState(ps);
        screen.setText(Box::txtBal, "10000");
        screen.setText(Box::txtDep, "200");
        screen.setText(Box::txtYDI, "4");
        screen.setText(Box::txtYrs, "99");
        screen.setText(Box::txtInt, "11");
        screen.setText(Box::txtInf, "3");
        screen.setText(Box::txtRYrs, "99");
        screen.setText(Box::txtRInt, "7");
        screen.setText(Box::txtRTax, "30");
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
    QImage image(windowSize(), QImage::Format_ARGB32_Premultiplied);
    const QPointF chartAt(window().graph.left / kPixels, window().graph.top / kPixels);
    for (auto _ : state) {
        if (projectForGraph(GraphKind::BothPeriods, plan.ps, plan.screen) != GraphCheck::Draw)
            break;
        const GraphDrawing drawing = graphDrawing(GraphWindow::SavAndWdrCum, plan.ps, patterned());
        GraphScene graph(drawing, chartSize());
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderChart(graph.chart(), painter, QRectF(chartAt, chartSize()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!plan.ps.Prompt.empty()) state.SkipWithError(plan.ps.Prompt.c_str());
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
