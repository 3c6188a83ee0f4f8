// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyGuards.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace nestwise {

bool AltTextGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit*>(watched)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    // The shortcut map has already had its turn: an Alt+letter that reaches a box here opened
    // no menu and pressed no button, so it only goes unused.
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty();
}

void installKeyGuards(QApplication& app) {
    app.installEventFilter(new AltTextGuard(&app));
}

} // namespace nestwise
