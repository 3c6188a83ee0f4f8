// SPDX-License-Identifier: GPL-3.0-or-later
// frmReport: the window that shows the savings or the withdrawal report as a list of
// fixed-pitch lines, and prints it, saves it to a new text file or appends it to one. It never
// computes anything: the report commands fill its list and show it, and its two report buttons
// only ask for those commands.
#pragma once

#include "ReportLines.h"
#include "Services.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QListWidget;
class QPushButton;

namespace nestwise {

struct PlanState;

class frmReport : public QWidget {
    Q_OBJECT
public:
    // A modeless window owned by `mainWindow` (a dialog-type window, so the window manager
    // keeps it above the main screen), destroyed when closed.
    frmReport(PlanState& ps, Services& services, QWidget* mainWindow);
    ~frmReport() override;

    static QString caption();

    // Replaces the list's content with a report.
    void setReport(const ReportLines& lines);
    // The list's items, in order.
    QStringList items() const;

    QListWidget* lstReport() const { return m_list; }
    QPushButton* button(const QString& name) const;
    // TextFileDialog: the one dialog object of this window.
    CommonDialog& textFileDialog() { return *m_dialog; }

    // The button commands.
    void print();
    void saveToTextFile();
    void appendToExistingFile();

Q_SIGNALS:
    void savingsReportRequested();
    void withdrawalReportRequested();

private:
    void buildControls();
    void writeFile(bool append);
    void message(const QString& text);

    PlanState& m_ps;
    Services& m_services;
    std::unique_ptr<CommonDialog> m_dialog;
    QListWidget* m_list = nullptr;
};

} // namespace nestwise
