// SPDX-License-Identifier: GPL-3.0-or-later
// The Nestwise executable: builds the plan state and the desktop services, shows the main
// window and runs the event loop.
#include "DesktopServices.h"
#include "PlanState.h"
#include "Windows.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nestwise"));
    QApplication::setApplicationVersion(QStringLiteral("2.1"));

    nestwise::PlanState planState;
    nestwise::DesktopServices desktop;
    nestwise::frmMain window(planState, desktop.services());
    nestwise::installWindows(window);
    window.show();
    return QApplication::exec();
}
