// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a workbook file is whole, judged from its bytes alone. The workbook library writes
// each part to a working file first and does not notice when that write comes up short (a
// full temporary folder, a file-size limit), so a workbook is looked at before it is called
// saved: every part the file lists must be there, inflate to its recorded size and checksum,
// and, being XML, be well formed to its end; every part the content types name must be in it.
#pragma once

#include <QByteArray>
#include <QString>

namespace nestwise {

// Empty when the workbook is whole; otherwise what is wrong with it, in words for a test.
QString workbookFault(const QByteArray& zip);

} // namespace nestwise
