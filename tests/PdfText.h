#pragma once

#include <QString>
#include <QStringList>

// Reading printed pages back with poppler-utils. A tool that is missing, or
// that fails, fails the calling test: a test that claims to read the pages
// never passes without reading them.
namespace PdfText {

// The standard output of tool run with arguments.
QString Run(const QString& tool, const QStringList& arguments);

// The text of a PDF, page by page, as pdftotext -layout lays it out.
QStringList Pages(const QString& pdf);

} // namespace PdfText
