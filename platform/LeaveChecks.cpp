// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaveChecks.h"

#include "Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace nestwise {

LeaveChecks::LeaveChecks(QWidget* window, OneMessageAtATime& messages, Check check)
    : QObject(window), m_window(window), m_messages(messages), m_check(std::move(check)) {}

void LeaveChecks::watch(QWidget* box) {
    m_boxes.push_back(box);
    box->installEventFilter(this);
}

void LeaveChecks::holdBackClick(QAbstractButton* button, std::function<void()> command) {
    m_holdBack.push_back(button);
    // A check that waits for the press to end runs as the button is released, before the
    // click, so a refused check can hold the click back and a passed one lets it through.
    connect(button, &QAbstractButton::released, this, [this] {
        if (m_awaitsRelease) runPending();
    });
    connect(button, &QAbstractButton::clicked, this, [this, button, command = std::move(command)] {
        runPending();
        if (m_refusedTarget && m_refusedTarget == button) {
            m_refusedTarget = nullptr;
            return;
        }
        command();
    });
}

bool LeaveChecks::isWatched(const QObject* object) const {
    return std::find(m_boxes.begin(), m_boxes.end(), object) != m_boxes.end();
}

bool LeaveChecks::isHoldBackButton(const QObject* object) const {
    return std::find(m_holdBack.begin(), m_holdBack.end(), object) != m_holdBack.end();
}

bool LeaveChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || !isWatched(watched)) return false;
    // A box is being left again, so a press that was to release a check has ended without a
    // release (the activation went elsewhere meanwhile); the commands still check what that
    // check would have.
    if (m_awaitsRelease) {
        m_pending.clear();
        m_awaitsRelease = false;
    }
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const bool movedWithinWindow = reason == Qt::TabFocusReason ||
                                   reason == Qt::BacktabFocusReason ||
                                   reason == Qt::MouseFocusReason;
    if (!movedWithinWindow || m_messages.isOpen()) return false;
    auto* box = static_cast<QWidget*>(watched);
    if (std::find(m_pending.begin(), m_pending.end(), box) != m_pending.end()) return false;
    const bool first = m_pending.empty();
    m_pending.emplace_back(box);
    m_focusTarget = QApplication::focusWidget();
    m_awaitsRelease = reason == Qt::MouseFocusReason && isHoldBackButton(m_focusTarget.data());
    if (first && !m_awaitsRelease) QTimer::singleShot(0, this, [this] { runPending(); });
    return false;
}

void LeaveChecks::runPending() {
    if (m_pending.empty()) return;
    const std::vector<QPointer<QWidget>> boxes = std::exchange(m_pending, {});
    const QPointer<QWidget> target = std::exchange(m_focusTarget, nullptr);
    m_awaitsRelease = false;
    for (const QPointer<QWidget>& box : boxes) {
        if (!box) continue;
        // A message still open has said what there is to say about this text already.
        if (m_messages.isOpen()) return;
        const std::optional<Refusal> refusal = m_check(box);
        if (refusal) {
            m_refusedTarget = target;
            m_messages.message(m_window, refusal->message);
            (refusal->focus ? refusal->focus : box.data())->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_refusedTarget = nullptr;
}

} // namespace nestwise
