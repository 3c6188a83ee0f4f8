// The Nestwise executable: builds the plan state and the main window, and runs the event loop.
#include "PlanState.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nestwise"));
    nestwise::PlanState planState;
    nestwise::frmMain window(planState);
    window.show();
    return QApplication::exec();
}
