// SPDX-License-Identifier: GPL-3.0-or-later
// Where the explanation template "Explanations.rtf" is found, and its reading. It is looked for
// where every data file of the program is (DataFiles.h): a template in the current folder comes
// first, so that a person can put a template of their own there, then the one that came with
// the program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nestwise {

inline constexpr char kExplanationTemplate[] = "Explanations.rtf";
// The largest template read: room for a long document of one's own with all its formats (the
// shipped one is a few kilobytes); a larger file, or anything that is no regular file, is
// refused before it can fill the memory.
inline constexpr qint64 kMaxTemplateBytes = qint64{16} << 20;

// The places looked at, in order.
QStringList explanationTemplatePaths();

// The template found, or, when there is none, the message that says so and names the file.
struct TemplateLookup {
    QString path;
    QString message;
};
TemplateLookup findExplanationTemplate(const QStringList& paths = explanationTemplatePaths());

// The template's RTF source, or the message naming the file when it is missing or cannot be
// read (then with the error report of why).
struct LoadedTemplate {
    QString path;
    QByteArray source;
    QString message;
};
LoadedTemplate loadExplanationTemplate(const QStringList& paths = explanationTemplatePaths());

// The message for a template that is no whole RTF document (it does not open with {\rtf, or
// it is cut short or left open), naming the file: a part of an explanation is never shown as
// if it were all of it.
QString damagedTemplateMessage(const QString& path);

} // namespace nestwise
