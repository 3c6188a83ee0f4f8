// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the program on the desktop: Qt's message boxes behind the one-box guard, the
// desktop's printer and a Qt common-dialog object for each window whose help requests open the
// help viewer, bundled once for frmMain to hand on.
#pragma once

#include "HelpViewer.h"
#include "QtCommonDialog.h"
#include "QtMessageBoxes.h"
#include "QtPrintSurface.h"
#include "Services.h"

namespace nestwise {

class DesktopServices {
public:
    // The help viewer's own messages (a help file that cannot be found) go through the same
    // one-box guard as every window's, so the guard is made first.
    DesktopServices()
        : m_services{m_messages, m_printer,
                     qtDialogFactory([this](const QString& file, int command, int context) {
                         m_help.show(file, command, context);
                     })},
          m_help(m_services.messages) {}
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    Services& services() { return m_services; }
    HelpViewer& help() { return m_help; }

private:
    QtMessageBoxes m_messages;
    QtPrintSurface m_printer;
    Services m_services;
    HelpViewer m_help;
};

} // namespace nestwise
