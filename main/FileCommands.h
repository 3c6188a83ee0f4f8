// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's commands on estimates files (New, Open, Save, Save as, Exit) and the close
// request of the main window, with their questions and messages. They talk to the person
// through the main screen's dialog object and message boxes, given in its MainFileSite; the
// file itself is read and written by EstimatesFile.
#pragma once

class QString;
class QWidget;

namespace nestwise {

struct MainFileSite;

// Writes the estimates to the path in FileName. Prompt is "" on success (CurFile then names
// the file) or the error report, which has been shown (FileName then is "").
void WriteEstimatesFile(const MainFileSite& main);

void fileNew(const MainFileSite& main);
void fileOpen(const MainFileSite& main);
// The second half of Open: reads the estimates file at path and puts it on the main screen,
// or shows the error report (Prompt then holds it and FileName is ""). Opening a file named
// on the command line takes the same steps.
void openEstimatesFile(const MainFileSite& main, const QString& path);
void fileSave(const MainFileSite& main);
void fileSaveAs(const MainFileSite& main);
void fileExit(const MainFileSite& main);
// The main window's close request: true when the window may close (the program then ends).
bool fileCloseRequested(const MainFileSite& main);

} // namespace nestwise
