// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile writer below the chart: the painter calls a chart makes, in any order with any
// coordinates, straight on the writer's paint device, with no chart to lay out first. Every
// input goes to the writer's records, so this target covers them many times faster than the
// whole-chart target, whose time goes mostly to the chart's layout of its labels. The file must
// be sound as a player reads it (WmfPainting.h).
#include "WmfPainting.h"

#include <QGuiApplication>

#include <cstdlib>

using namespace nestwise;
using namespace nestwise::fuzz::wmf;

namespace {

// Texts need the fonts of a GUI application, made once for the whole run. Qt makes its font
// caches when they are first needed and takes them down with the other statics at exit; the
// application must end before them, as at the end of a main(), so a text is drawn once to make
// them and the application's end is set to come first.
void application() {
    static int argc = 1;
    static char name[] = "fuzz_wmf_painter";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = nullptr;
    if (app) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(argc, argv);
    {
        WmfDevice device(QSize(100, 50));
        QPainter painter(&device);
        painter.drawText(QPointF(10, 20), QStringLiteral("Balance"));
    }
    std::atexit([] {
        delete app;
        app = nullptr;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    fuzz::FuzzInput in(data, size);
    QSize picture;
    Painting painting;
    const QByteArray file = paintedFile(in, picture, painting);
    checkSound(file, picture, painting);
    return 0;
}
