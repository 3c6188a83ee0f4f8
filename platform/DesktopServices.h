// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the program on the desktop: Qt's message boxes, the desktop's printer and a
// Qt common-dialog object for each window whose help requests open the help viewer, bundled once
// for frmMain to hand on.
#pragma once

#include "HelpViewer.h"
#include "QtCommonDialog.h"
#include "QtMessageBoxes.h"
#include "QtPrintSurface.h"
#include "Services.h"

namespace nestwise {

class DesktopServices {
public:
    DesktopServices()
        : m_help(m_messages), m_services{m_messages, m_printer,
                                         qtDialogFactory(
                                             [this](const QString& file, int command, int context) {
                                                 m_help.show(file, command, context);
                                             })} {}
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    Services& services() { return m_services; }
    HelpViewer& help() { return m_help; }

private:
    QtMessageBoxes m_messages;
    QtPrintSurface m_printer;
    HelpViewer m_help;
    Services m_services;
};

} // namespace nestwise
