#include "report/SearchReport.h"

#include "core/archive/ArchiveSearch.h"
#include "core/archive/CsvExport.h"
#include "core/io/Clock.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"
#include "report/DaySummary.h"
#include "report/Report.h"
#include "report/ReportPrinting.h"

#include <iterator>
#include <new>

namespace SearchReport {

using namespace Report;

namespace {

// The columns before the note, in characters of the body's fixed-pitch font,
// each as wide as its longest field or its heading, two blanks apart.
struct Column
{
    const char* heading;
    int width;
};
constexpr Column Columns[] = {{"Data", 10},
                              {"Ingresso", 8},
                              {"Visitatore", VisitLine::VisitorLength},
                              {"Pass n.", VisitLine::PassLength},
                              {"Uscita", 6}};
constexpr int Gap = 2;
constexpr int NoteStart = [] {
    int start = 0;
    for (const Column& column : Columns)
        start += column.width + Gap;
    return start;
}();
// The note has the rest of the line: Courier New at 8 pt is 6.4 px a
// character, and the body 273 mm (1031 px) wide.
constexpr int NoteWidth = 65;
static_assert((NoteStart + NoteWidth) * 6.4 <= 273 * 96 / 25.4);
static_assert(NoteWidth >= VisitLine::NoteLength, "a note typed in a window fits on its row");

// Pieces of at most width characters, broken between words where it can.
QStringList wrapped(QString text, int width)
{
    QStringList pieces;
    while (text.size() > width) {
        qsizetype cut = text.lastIndexOf(QLatin1Char(' '), width);
        if (cut <= 0)
            cut = width;
        pieces.append(text.left(cut));
        text = text.mid(cut);
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
    }
    pieces.append(text);
    return pieces;
}

QString columnLine(const QStringList& cells)
{
    QString line;
    for (int i = 0; i < std::ssize(Columns); ++i)
        line += cells.value(i).leftJustified(Columns[i].width + Gap);
    return line + cells.value(std::ssize(Columns));
}

} // namespace

TReport* CreateTemplate(QObject* owner)
{
    // The page, the bands and the look of the day summary.
    TReport* report = DaySummary::CreateTemplate(owner);
    // The title and the headings on every page, on the left edge of the rows
    // and the total.
    report->FindBand(QStringLiteral("ReportTitle"))->kind = BandKind::PageHeader;
    MemoView* title = report->FindMemo(QStringLiteral("txtTitolo"));
    const MemoView* footer = report->FindMemo(QStringLiteral("txtPagina"));
    title->rect.setLeft(footer->rect.left());
    title->rect.setWidth(footer->rect.width());

    MemoView heading = *report->FindMemo(QStringLiteral("txtRiepilogo"));
    heading.name = QStringLiteral("txtIntestazione");
    heading.font.setBold(true);
    heading.splitsBand = false;
    QStringList headings;
    for (const Column& column : Columns)
        headings.append(QString::fromLatin1(column.heading));
    headings.append(QStringLiteral("Note"));
    heading.setText(columnLine(headings));
    heading.rect.setHeight(heading.lineHeight);
    Band& head = report->addBand(QStringLiteral("Intestazione"), BandKind::PageHeader,
                                 heading.rect.height() + mm(1));
    head.memos.push_back(heading);
    return report;
}

QStringList Lines(const QStringList& rows)
{
    QStringList lines;
    for (const QString& row : rows) {
        QStringList cells =
            CsvExport::Fields({ArchiveSearch::RowDate(row), ArchiveSearch::RowLine(row)});
        const QStringList note = wrapped(cells.takeLast(), NoteWidth);
        lines.append(columnLine(cells + QStringList{note.first()}));
        for (const QString& more : note.mid(1))
            lines.append(QString(NoteStart, QLatin1Char(' ')) + more);
    }
    return lines;
}

void Fill(TReport* frxReport, const QString& title, const QStringList& rows, const QString& total,
          const QDate& printed)
{
    frxReport->FindMemo(QStringLiteral("txtTitolo"))->setText(title);
    const QStringList lines = Lines(rows);
    DaySummary::SetBody(frxReport, lines);
    // A row's note goes on its own page with the row.
    MemoView* body = frxReport->FindMemo(QStringLiteral("txtRiepilogo"));
    body->goesOn.clear();
    const QString noteOnly(NoteStart, QLatin1Char(' '));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(noteOnly))
            body->goesOn.append(i);
    frxReport->FindMemo(QStringLiteral("txtPagina"))
        ->setText(total + QStringLiteral(" - Stampa eseguita in data [DATE]"));
    frxReport->setDateText(FormatSettings::DateToStr(printed));
}

} // namespace SearchReport
