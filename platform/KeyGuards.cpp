// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyGuards.h"

#include "EntryText.h"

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

bool EntryTextGuard::eventFilter(QObject* watched, QEvent* event) {
    // Every box is polished before it is first shown; that is where it gets its cleaning, once.
    if (event->type() != QEvent::Polish) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || box->property("nestwiseCleansEntry").toBool()) return false;
    box->setProperty("nestwiseCleansEntry", true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        if (isEntryText(text)) return;
        const int cursor = box->cursorPosition();
        const int removed =
            static_cast<int>(text.left(cursor).size() - entryText(text.left(cursor)).size());
        box->setText(entryText(text));
        box->setCursorPosition(cursor - removed);
    });
    return false;
}

void installKeyGuards(QApplication& app) {
    app.installEventFilter(new AltTextGuard(&app));
    app.installEventFilter(new EntryTextGuard(&app));
}

} // namespace nestwise
