// SPDX-License-Identifier: GPL-3.0-or-later
#include "StaleResults.h"

#include "EngineText.h"
#include "PlanState.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace nestwise {

namespace {
// The dimmed text: grey, still legible on the yellow of the result boxes.
const QColor kDimmed(128, 128, 128);
const char* const kOwnToolTip = "nestwiseOwnToolTip";
const char* const kOwnText = "nestwiseOwnTextColour";
} // namespace

StaleResults::StaleResults(const PlanState& ps, QWidget& main) : QObject(&main), m_ps(ps) {
    setObjectName(QStringLiteral("StaleResults"));
    // After the change reaction, which the window connected first, has set the flags.
    for (int i = 0; i < kBoxCount; ++i) {
        const auto b = static_cast<Box>(i);
        m_boxes[static_cast<std::size_t>(i)] = main.findChild<QLineEdit*>(qs(boxName(b)));
        connect(box(b), &QLineEdit::textChanged, this, [this] { refresh(); });
    }
    for (Combo c : {Combo::comType, Combo::comFreq})
        connect(main.findChild<QComboBox*>(qs(comboName(c))), &QComboBox::currentIndexChanged, this,
                [this] { refresh(); });
    connect(box(Box::txtTrueWdr), &QLineEdit::textEdited, this,
            [this] { m_buyingPowerTyped = true; });
    // Every command may have computed; the engine writes the result boxes and clears the flag
    // only at the very end of a run, so the look follows once the command is done.
    for (QAction* action : main.findChildren<QAction*>())
        connect(action, &QAction::triggered, this, [this] { refreshSoon(); });
    // Another window (a report, a budget) may have computed while the main screen was behind.
    main.installEventFilter(this);
}

bool StaleResults::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) refreshSoon();
    return QObject::eventFilter(watched, event);
}

void StaleResults::refreshSoon() {
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void StaleResults::refresh() {
    const bool stale = m_ps.RecalcNeeded;
    if (!stale) m_buyingPowerTyped = false;
    for (Box b : kResultBoxes) {
        QLineEdit* box = this->box(b);
        const bool typed = b == Box::txtTrueWdr && m_buyingPowerTyped;
        show(box, stale && !typed && !box->text().isEmpty());
    }
}

void StaleResults::show(QLineEdit* box, bool dimmed) {
    QPalette palette = box->palette();
    if (dimmed) {
        if (!box->property(kOwnText).isValid())
            box->setProperty(kOwnText, palette.color(QPalette::Active, QPalette::Text));
        if (box->toolTip() != kToolTip) {
            box->setProperty(kOwnToolTip, box->toolTip());
            box->setToolTip(kToolTip);
        }
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text, kDimmed);
        box->setPalette(palette);
        return;
    }
    const QVariant own = box->property(kOwnText);
    if (own.isValid()) {
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text, own.value<QColor>());
        box->setPalette(palette);
        box->setProperty(kOwnText, QVariant());
    }
    // A tooltip set since (by whatever shows the whole figure) stays.
    if (box->toolTip() == kToolTip) box->setToolTip(box->property(kOwnToolTip).toString());
}

} // namespace nestwise
