// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextHelp.h"

#include "Services.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace nestwise {

namespace {

// Opens help on F1 at the number stored on the highlighted menu item or the focused control.
// enableContextHelp puts one filter on a window and its children; the filter finds the number
// through helpContextOf and hands it to showHelp, which fills the dialog object before opening it.
// The number is kept as a dynamic property under this name, so widgets and actions carry it alike.
constexpr const char* kProperty = "nestwiseHelpContext";

// Watches a window and its menus for F1.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(QWidget* window, CommonDialog& dialog)
        : QObject(window), m_window(window), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        // Qt sends this event ahead of the key press; accepting it lets F1 arrive as a KeyPress,
        // which opens the help.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // F1 is ours, not a shortcut's
            return true;
        }
        int context = 0;
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->activeAction()) {
            context = helpContextOf(menu->activeAction());
        } else if (QWidget* focus = QApplication::focusWidget();
                   focus && m_window->isAncestorOf(focus)) {
            context = helpContextOf(focus);
        } else if (QWidget* focus = QApplication::focusWidget(); focus == m_window) {
            context = helpContextOf(focus);
        }
        // With no highlighted item and the focus outside this window, context is still 0 and the
        // index opens.
        showHelp(m_dialog, context);
        return true;
    }

private:
    QWidget* m_window;
    CommonDialog& m_dialog;
};

} // namespace

void setHelpContext(QObject* object, int context) {
    object->setProperty(kProperty, context);
}

// A stored 0 also ends the climb, and the climb stops at the first window, so a dialog does not
// take its parent window's number.
int helpContextOf(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        const QVariant v = o->property(kProperty);
        if (v.isValid()) return v.toInt();
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) break;
    }
    return 0;
}

// Call it once the controls and menus exist: children added later get no filter.
void enableContextHelp(QWidget* window, CommonDialog& dialog) {
    auto* filter = new HelpKeyFilter(window, dialog);
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

void showHelp(CommonDialog& dialog, int context) {
    dialog.HelpFile = kHelpFile;
    dialog.HelpCommand = context > 0 ? kHelpContext : kHelpIndex;
    dialog.HelpContext = context;
    dialog.ShowHelp();
}

} // namespace nestwise
