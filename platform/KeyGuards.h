// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and entry rules that hold in every box of every window of the program.
#pragma once

#include <QObject>

class QApplication;

namespace nestwise {

// An entry box never takes a character typed with Alt: Alt with a letter is a menu or button
// access key, and where no access key answers it the letter must not land in the box ("c"
// from Alt+C in a balance box). AltGr, which types characters on many keyboards, reaches the
// box as before, and so does Ctrl+Alt, the AltGr of some systems.
class AltTextGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// An entry box never holds a line break or another control character: whatever puts one
// there (a paste from the clipboard or the selection, a drop) is followed at once by the text
// without it, so no such character reaches a check, a report or the estimates file.
class EntryTextGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Puts both guards over the whole program.
void installKeyGuards(QApplication& app);

} // namespace nestwise
