// SPDX-License-Identifier: GPL-3.0-or-later
// Results that say when they are stale: while RecalcNeeded is "yes" after a change, the five
// result boxes of the main screen show their text dimmed, with the tooltip "Press F2 to
// update"; once a projection completes (F2, F3 or any command that computes first) they show
// normally again. Only the text colour and the tooltip change, never the texts, so nothing that
// reads the boxes sees a difference. A tooltip the box had of its own is given back when the
// results are current again. The buying-power box is not dimmed while it holds what the person
// typed there for F3: that is an entry, not a stale result.
#pragma once

#include "MainScreenFields.h"

#include <QObject>

#include <array>

class QLineEdit;
class QWidget;

namespace nestwise {

struct PlanState;

class StaleResults : public QObject {
public:
    // Watches the entries, lists, result boxes and commands of the main window, which holds
    // them under their control names; lives as its child.
    StaleResults(const PlanState& ps, QWidget& main);

    inline static const QString kToolTip = QStringLiteral("Press F2 to update");

    // Shows each result box as RecalcNeeded and its text say now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshSoon();
    static void show(QLineEdit* box, bool dimmed);

    QLineEdit* box(Box b) const { return m_boxes[static_cast<std::size_t>(b)]; }

    const PlanState& m_ps;
    std::array<QLineEdit*, kBoxCount> m_boxes{};
    bool m_refreshPending = false;
    bool m_buyingPowerTyped = false;
};

} // namespace nestwise
