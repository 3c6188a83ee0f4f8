// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF-backed print surface and the pdftotext reader of its pages.
#include "PdfPrintSurface.h"

#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

namespace nestwise::test {

namespace {

const QString pdftotext = QStringLiteral("/usr/bin/pdftotext");

} // namespace

PdfPrintSurface::PdfPrintSurface() : PdfPrintSurface(std::make_unique<QTemporaryDir>()) {}

// The folder is made before the printer is given a file in it.
PdfPrintSurface::PdfPrintSurface(std::unique_ptr<QTemporaryDir> folder)
    : QtPrintSurface(folder->filePath(QStringLiteral("printout.pdf"))), m_folder(std::move(folder)),
      m_pdfPath(m_folder->filePath(QStringLiteral("printout.pdf"))) {}

QStringList PdfPrintSurface::pages(double fixedPitch) const {
    return pdfPages(m_pdfPath, fixedPitch);
}

QStringList pdfPages(const QString& pdfPath, double fixedPitch) {
    if (!QFileInfo::exists(pdfPath)) {
        qWarning().noquote() << "no PDF at" << pdfPath;
        return {};
    }
    QProcess process;
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"),
                          QStringLiteral("UTF-8")};
    if (fixedPitch > 0) arguments << QStringLiteral("-fixed") << QString::number(fixedPitch);
    arguments << pdfPath << QStringLiteral("-");
    process.start(pdftotext, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << "pdftotext failed on" << pdfPath << process.errorString()
                             << QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed, the last one included.
    if (!pages.isEmpty() && pages.last().isEmpty()) pages.removeLast();
    return pages;
}

} // namespace nestwise::test
