// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile writer on whatever a graph can draw: either a whole chart built from a drawing
// of any series (values huge, tiny, not a number, infinite; long legends; many points; any
// chart size a window gives), or the painter calls a chart makes, as the painter target fuzzes
// them alone (WmfPainterFuzz.cpp). Whatever it draws, the file must be sound as a player reads
// it (WmfPainting.h). The chart's own layout of its labels takes most of the time of a chart,
// so the painter target reaches the writer's records many times faster; this one keeps the
// whole path from a drawing to the file.
#include "WmfPainting.h"

#include <QApplication>
#include <QChart>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using namespace nestwise;
using namespace nestwise::fuzz::wmf;

namespace {

// The chart is a graphics widget: it needs a widget application, made once for the whole run.
void application() {
    static int argc = 1;
    static char name[] = "fuzz_wmf_writer";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The chart warns of every axis range a drawing of no numbers gives; only worse is news.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    static QApplication* app = nullptr;
    if (app) return;
    app = new QApplication(argc, argv);
    // Qt makes its font caches, and the chart its helpers, when they are first needed, and
    // takes them down with the other statics at exit. The application must end before them, as
    // at the end of a main(), or the fonts they hold are never given back: so a chart is drawn
    // once to make them, and the application's end is set to come first.
    {
        GraphDrawing d;
        d.pointCount = 2;
        d.series.push_back({"Balance", 1, 1, {0, 1}});
        GraphScene graph(d, QSizeF(633, 353));
        chartMetafile(graph.chart());
    }
    std::atexit([] {
        delete app;
        app = nullptr;
    });
}

GraphDrawing drawing(fuzz::FuzzInput& in) {
    GraphDrawing d;
    static constexpr unsigned kPointCounts[] = {1, 2, 21, 46, 199, 8001};
    d.pointCount = in.flag() ? static_cast<int>(kPointCounts[in.below(std::size(kPointCounts))])
                             : 1 + static_cast<int>(in.below(400));
    d.patterned = in.flag();
    d.grid = static_cast<int>(in.below(4));
    d.retirementStart =
        in.flag() ? static_cast<int>(in.below(static_cast<unsigned>(d.pointCount))) : 0;
    for (unsigned s = in.below(kMaxGraphSeries + 1); s > 0; --s) {
        GraphSeries series;
        // A window's legends are short words of its own. The chart's legend shortens a legend
        // too long for it by trying every shorter beginning, which needs memory in the square of
        // its length, so a long one is no case of the program's.
        series.legend = text(in, 200);
        series.colourIndex = static_cast<int>(in.below(7));
        series.patternIndex = static_cast<int>(in.below(7));
        // Values of one size with a byte's worth of digits each, any double at all (not a number
        // and the infinities included), or a balance that grows or shrinks by a rate a year.
        const unsigned style = in.below(3);
        const double scale = magnitude(in);
        const double start = (static_cast<int>(in.byte()) - 128) * scale;
        const double rate = 1 + (static_cast<int>(in.byte()) - 128) / 64.0;
        for (int p = 0; p < d.pointCount; ++p) {
            double v = 0;
            if (style == 0)
                v = (static_cast<int>(in.byte()) - 128) * scale;
            else if (style == 1)
                v = in.anyDouble();
            else
                v = start * std::pow(rate, p);
            series.values.push_back(v);
        }
        d.series.push_back(std::move(series));
    }
    return d;
}

QByteArray chartFile(fuzz::FuzzInput& in, QSize& size) {
    size = pictureSize(in);
    const GraphDrawing d = drawing(in);
    GraphScene graph(d, QSizeF(size));
    // A chart is never smaller than its axes and legend need; the file has the chart's size.
    size = graph.chart().size().toSize();
    return chartMetafile(graph.chart());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    fuzz::FuzzInput in(data, size);
    QSize pictureSize;
    Painting painting;
    const QByteArray file =
        in.flag() ? chartFile(in, pictureSize) : paintedFile(in, pictureSize, painting);
    checkSound(file, pictureSize, painting);
    // What the program's event loop does between two drawings: objects the chart gave up are
    // deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
