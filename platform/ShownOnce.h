// SPDX-License-Identifier: GPL-3.0-or-later
// A window that a command shows, one instance at a time: the command makes it when none is
// open and otherwise brings the open one back. The window destroys itself when it closes
// (Qt::WA_DeleteOnClose); the holder then simply holds nothing.
//
//     ShownOnce<frmReport> m_report;
//     frmReport* w = m_report.getOrMake([&] { return new frmReport(ps, services, main); });
//     w->setReport(lines);
//     m_report.bringToFront();
#pragma once

#include <QPointer>
#include <QWidget>

namespace nestwise {

template <class Window> class ShownOnce {
public:
    // The open window, or nullptr.
    Window* get() const { return m_window; }

    // The open window, or a new one that make() returns when none is open. A new window is
    // not shown until bringToFront().
    template <class Make> Window* getOrMake(Make&& make) {
        if (!m_window) m_window = make();
        return m_window;
    }

    // Shows the window, restores it when it was minimised, raises it and gives it the
    // activation. (A window the desktop has not mapped yet, Qt activates once it is mapped.)
    void bringToFront() {
        if (!m_window) return;
        Window* window = m_window;
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
    }

    // getOrMake() and bringToFront() in one, for a window that needs nothing in between.
    template <class Make> Window* show(Make&& make) {
        Window* window = getOrMake(static_cast<Make&&>(make));
        bringToFront();
        return window;
    }

private:
    QPointer<Window> m_window;
};

} // namespace nestwise
