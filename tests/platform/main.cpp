// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every test class of the platform adapters in one QApplication.
#include "PlatformTests.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nestwise"));
    int failed = 0;
    for (auto run : {runQtPrintSurfaceTest, runPicturePlaybackTest, runQtCommonDialogTest,
                     runQtMessageBoxesTest, runTestDoublesTest, runFileServicesTest,
                     runKeyGuardsTest, runWindowRulesTest, runWorkbookCheckTest})
        failed += run(argc, argv);
    return failed == 0 ? 0 : 1;
}
