// frmMain: the program's main window. It is created first and lives for the whole run; it
// runs InitPlanState before it is shown.
#pragma once

#include "PlanState.h"

#include <QMainWindow>

namespace nestwise {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(PlanState& ps, QWidget* parent = nullptr);

    static QString caption();

private:
    PlanState& m_ps;
};

} // namespace nestwise
