// SPDX-License-Identifier: GPL-3.0-or-later
#include "Services.h"

#include <QApplication>
#include <QWidget>

namespace nestwise {

void OneMessageAtATime::message(QWidget* parent, const QString& text) {
    if (m_open) return;
    m_open = true;
    m_boxes.message(parent, text);
    // Cleared before closed() runs, so a message set off by activating the window is shown instead
    // of being dropped.
    m_open = false;
    closed(parent);
}

Answer OneMessageAtATime::question(QWidget* parent, const QString& text) {
    if (m_open) return Answer::Cancel;
    m_open = true;
    const Answer answer = m_boxes.question(parent, text);
    m_open = false;
    closed(parent);
    return answer;
}

void OneMessageAtATime::closed(QWidget* parent) {
    if (!parent) return;
    QWidget* window = parent->window();
    // If another window of the program is already active, it keeps the activation; a hidden window
    // is not activated either.
    if (window->isVisible() && !QApplication::activeWindow()) window->activateWindow();
}

} // namespace nestwise
