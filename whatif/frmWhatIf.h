// SPDX-License-Identifier: GPL-3.0-or-later
// frmWhatIf: the window of the what-if table (Compute Results > "What if…", F7). It shows the
// rows the command built, puts them on the clipboard tab-separated (Copy) and prints them
// through the print surface (Print). It never computes anything itself.
#pragma once

#include "Services.h"
#include "WhatIfTable.h"

#include <QWidget>

#include <memory>

class QTableWidget;
class QPushButton;

namespace nestwise {

class frmWhatIf : public QWidget {
    Q_OBJECT
public:
    // A top-level window over `mainWindow`, destroyed when closed.
    frmWhatIf(Services& services, QWidget* mainWindow);
    ~frmWhatIf() override;

    static QString caption();

    void setRows(const std::vector<WhatIfRow>& rows);
    QTableWidget* table() const { return m_table; }
    QPushButton* button(const QString& name) const;

    // The table as text: the headings and one line per row, cells separated by tabs.
    QString tabSeparated() const;
    void copy();
    void print();

private:
    Services& m_services;
    std::unique_ptr<CommonDialog> m_dialog;
    QTableWidget* m_table = nullptr;
    std::vector<WhatIfRow> m_rows;
};

} // namespace nestwise
