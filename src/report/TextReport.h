#pragma once

#include "core/text/Result.h"

#include <QDate>
#include <QFont>
#include <QStringList>
#include <memory>

class QWidget;

namespace Report {
class TReport;
}

// A report of running text on A4 portrait: a title on a band, a line under
// it, the text broken into lines between words, and the date of printing.
namespace TextReport {

struct Content
{
    QString title;
    QString subtitle; // under the title; none when empty
    QString text;     // paragraphs separated by line ends
    QFont font;       // of the text
    // Shrinks the text's font, down to 9 pixels, until it fits one page;
    // otherwise the text goes on over as many pages as it needs.
    bool onePage = false;
    QDate printed;
};

// The text broken into lines no wider than width, between words where it can
// be; a word wider than the line is cut.
QStringList Wrap(const QString& text, const QFont& font, double width);

std::unique_ptr<Report::TReport> Create(const Content& content);

// Prints the report through the print dialog.
Result<> Print(const Content& content, QWidget* window);

} // namespace TextReport
