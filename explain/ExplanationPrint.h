// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a rich-text document onto the print surface: the document is laid out again for
// the page, as wide as asked but never wider than the page's printable width, and drawn page
// after page through the surface's rich-text device, with the surface's page breaks between.
#pragma once

class QTextDocument;

namespace nestwise {

class PrintSurface;

// Prints the document at the top of the surface's current page and onto as many pages as it
// needs. The document itself is left as it was. Nothing is printed when the surface has no
// rich-text device.
void printRichText(const QTextDocument& document, PrintSurface& surface, int widthTwips);

// The width, in the surface's device pixels, a document asked to be widthTwips wide is laid
// out to on a page printableWidth pixels wide at dpi dots per inch.
double printedWidth(int widthTwips, double dpi, double printableWidth);

} // namespace nestwise
