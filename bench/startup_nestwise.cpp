// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up cost of the whole program: the real services and frmMain, shown, quitting at the
// first turn of the event loop.
#include "DesktopServices.h"
#include "PlanState.h"
#include "Windows.h"
#include "frmMain.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nestwise"));
    nestwise::PlanState planState;
    nestwise::DesktopServices desktop;
    nestwise::frmMain window(planState, desktop.services());
    nestwise::installWindows(window);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
