// SPDX-License-Identifier: GPL-3.0-or-later
// The common-dialog object of a window on the desktop: Qt's file dialog for save and open, Qt's
// print dialog for the printer, and a hook for help requests.
#pragma once

#include "Services.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPrintDialog;
class QFileDialog;

namespace nestwise {

// Receives a help request: the help file, the help command and the topic's context number.
using HelpHandler = std::function<void(const QString& helpFile, int command, int context)>;

// The dialogs open over the owner window. The save dialog asks nothing about replacing an
// existing file: the command that asked for the name decides that itself.
class QtCommonDialog : public CommonDialog {
public:
    explicit QtCommonDialog(QWidget* owner, HelpHandler help = {});

    DialogResult ShowSave() override;
    DialogResult ShowOpen() override;
    // Works on the QPrinter of a QtPrintSurface; any other surface has no printer to choose,
    // so the request ends as Cancelled. A cancel here is always Cancelled, whatever
    // CancelError says.
    DialogResult ShowPrinter(PrintSurface& surface) override;
    void ShowHelp() override;

    void setHelpHandler(HelpHandler help) { m_help = std::move(help); }

private:
    DialogResult showFileDialog(bool save);

    QPointer<QWidget> m_owner;
    HelpHandler m_help;
};

// "Description|*.ext|Other|*.a;*.b" becomes Qt's "Description (*.ext);;Other (*.a *.b)". A
// description that already ends with its own patterns in parentheses keeps them once.
QString qtNameFilters(const QString& filter);

// Sets up a file dialog as ShowSave (save = true) or ShowOpen shows it.
void setUpFileDialog(QFileDialog& dialog, const CommonDialog& settings, bool save);
// The filter the person left chosen becomes FilterIndex (from 1).
void takeChosenFilter(const QFileDialog& dialog, CommonDialog& settings);

// The print dialog's options for the program's Flags (the classic print-dialog bits): 1 picks
// "selection" as the print range, 4 switches the selection option off and 8 the page numbers.
// So 12 offers neither a selection nor a page range, 8 no page range, and 9 no page range with
// the selection chosen.
void applyPrintFlags(QPrintDialog& dialog, int flags);

// Makes the common-dialog object of each window.
std::function<std::unique_ptr<CommonDialog>(QWidget* owner)> qtDialogFactory(HelpHandler help = {});

} // namespace nestwise
