#include "frmMain.h"

#include "Layout.h"

namespace nestwise {

frmMain::frmMain(PlanState& ps, QWidget* parent) : QMainWindow(parent), m_ps(ps) {
    InitPlanState(m_ps);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(caption());
    const QRect place = layout::twipsRect(105, 690, 9540, 5850);
    move(place.topLeft());
    resize(place.size());
}

QString frmMain::caption() {
    return QStringLiteral("$$$ Nestwise $$$                      Main Screen");
}

} // namespace nestwise
