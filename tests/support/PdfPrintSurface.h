// SPDX-License-Identifier: GPL-3.0-or-later
// The real Qt print surface printing to a PDF file in a temporary folder, for tests that read
// the printed pages back with pdftotext.
#pragma once

#include "QtPrintSurface.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace nestwise::test {

// Each document (up to endDocument) replaces the PDF, like a new print job on paper.
class PdfPrintSurface : public QtPrintSurface {
public:
    PdfPrintSurface();

    QString pdfPath() const { return m_pdfPath; }
    // The pages of the last document sent, as pdftotext -layout reads them (see pdfPages).
    QStringList pages(double fixedPitch = 0) const;

private:
    explicit PdfPrintSurface(std::unique_ptr<QTemporaryDir> folder);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_pdfPath;
};

// The text of each page of a PDF as `pdftotext -layout` lays it out (columns kept as blanks),
// split at its form feeds. Empty, with a warning, when the tool fails.
//
// Plain -layout keeps columns aligned with one another but squeezes runs of blanks. Given the
// character width in points of a fixed-pitch printout (6 for the 10 pt print font),
// `-fixed` maps every cell to one character, so a text at column n reads back n - 1 characters
// after one at column 1 (both behind the same left margin).
QStringList pdfPages(const QString& pdfPath, double fixedPitch = 0);

} // namespace nestwise::test
