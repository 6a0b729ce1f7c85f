/*
 * Lays out the outcome of a roll call as a printable report. Create makes the title band and then
 * calls addSection for each group of visits; bands are appended as they are made, so the order of
 * the calls is the order on paper. The key passed to addSection goes into the band and memo names
 * and keeps those of one section apart from those of another. Print builds the report, holds it
 * while it is printed and passes on the result.
 */
#include "report/AppelloReport.h"

#include "report/Report.h"
#include "report/ReportPrinting.h"

#include <QFontMetricsF>
#include <new>

namespace AppelloReport {

using namespace Report;

namespace {

struct Column
{
    const char* caption;
    double left; // mm
    double width;
};
// Two millimetres lie between neighbours: the first column ends at 2 + 18 = 20 and the next starts
// at 22. The last ends at 116 + 72 = 188, inside the 190 mm that the margins leave on A4. The
// captions are also part of the memo names, so they have to differ.
constexpr Column Columns[] = {
    {"Ingresso", 2, 18}, {"Visitatore", 22, 64}, {"Pass n.", 88, 26}, {"Note", 116, 72}};
constexpr double RowHeight = 6.5;

// Starts as left-aligned text, centred in height; callers change the alignment, the colours or the
// lines afterwards where they need to.
MemoView line(const QString& name, const QRectF& rect, const QFont& font, const QString& text)
{
    MemoView memo;
    memo.name = name;
    memo.rect = rect;
    memo.font = font;
    memo.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    memo.setText(text);
    return memo;
}

void addSection(TReport& report, const QString& key, const QString& heading,
                const QList<VisitFields>& visits, const QColor& colour)
{
    const double width = report.bandArea().width();
    // The 17 mm are shared out from the top: 3 blank, the title down to 10, the captions from 11
    // to 16, and the rule at 16.5.
    Band& head = report.addBand(QStringLiteral("Sezione") + key, BandKind::MasterData, mm(17));
    MemoView title =
        line(QStringLiteral("txtSezione") + key, QRectF(0, mm(3), width, mm(7)), Verdana(14, true),
             QStringLiteral("%1: %2").arg(heading).arg(visits.size()));
    title.background = colour;
    title.color = Qt::white;
    head.memos.push_back(title);
    for (const Column& column : Columns) {
        const QString caption = QString::fromLatin1(column.caption);
        head.memos.push_back(line(QStringLiteral("tit") + key + caption,
                                  QRectF(mm(column.left), mm(11), mm(column.width), mm(5)),
                                  Verdana(11, true), caption));
    }
    MemoView rule = line(QStringLiteral("shp") + key, QRectF(0, mm(16.5), width, mm(0.4)), {}, {});
    rule.background = Qt::black;
    head.memos.push_back(rule);

    const QFont rowFont = Verdana(12, false);
    const QFont noteFont = Verdana(10, false);
    for (qsizetype n = 0; n < visits.size(); ++n) {
        const VisitFields& visit = visits[n];
        // The key and a number from 1, such as "Rilevati1", so that names differ between rows and
        // between sections.
        const QString id = key + QString::number(n + 1);
        const QString cells[] = {visit.entryTime, visit.visitor, visit.pass, visit.note};
        // A long name or note takes a second line, and its row grows to hold it.
        QList<QStringList> texts;
        // The height has to be known when the band is added, so a first pass wraps the four cells
        // and finds the tallest, and a second one places them.
        double height = mm(RowHeight);
        for (int c = 0; c < 4; ++c) {
            const QFont& font = c == 3 ? noteFont : rowFont;
            texts.append(TwoLines(cells[c], font, mm(Columns[c].width) - 2));
            // With a line spacing of 5 mm, one line needs 5 + 1.5 = 6.5 mm and the row keeps its
            // usual height; two lines need 11.5 mm and the row grows to that.
            height = std::max(
                height, QFontMetricsF(font).lineSpacing() * double(texts.last().size()) + mm(1.5));
        }
        Band& row = report.addBand(QStringLiteral("Riga") + id, BandKind::MasterData, height);
        for (int c = 0; c < 4; ++c) {
            const QFont& font = c == 3 ? noteFont : rowFont;
            const double spacing = QFontMetricsF(font).lineSpacing();
            const double block = spacing * double(texts[c].size());
            // Each cell is as high as its own lines and is centred in the row. In a row of 11.5 mm
            // a single line of 5 mm starts at 3.25 mm, level with the middle of a two-line name
            // beside it.
            MemoView cell =
                line(QStringLiteral("txt") + QString::fromLatin1(Columns[c].caption) + id,
                     QRectF(mm(Columns[c].left), (height - block) / 2, mm(Columns[c].width), block),
                     font, {});
            cell.lines = texts[c];
            cell.lineHeight = spacing;
            // Lines are stepped down from the top by lineHeight; the centring is already done by
            // the rectangle.
            cell.alignment = Qt::AlignLeft | Qt::AlignTop;
            row.memos.push_back(cell);
        }
        // Lies within the last 0.2 mm of the row, so it adds nothing to the height.
        MemoView rowRule = line(QStringLiteral("shpRiga") + id,
                                QRectF(0, height - mm(0.2), width, mm(0.2)), {}, {});
        rowRule.background = QColor::fromRgba(0xFFB0C4DE);
        row.memos.push_back(rowRule);
    }
    // An empty section still gets a line of its own, so that it reads as a result and not as a
    // list that failed to print.
    if (visits.isEmpty()) {
        Band& none =
            report.addBand(QStringLiteral("Nessuno") + key, BandKind::MasterData, mm(RowHeight));
        none.memos.push_back(line(QStringLiteral("txtNessuno") + key,
                                  QRectF(mm(2), 0, width, mm(RowHeight)), rowFont,
                                  QStringLiteral("Nessuno.")));
    }
}

} // namespace

std::unique_ptr<TReport> Create(const RollCall::Outcome& outcome)
{
    auto report = std::make_unique<TReport>();
    report->setObjectName(QStringLiteral("frxAppello"));
    report->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    const double width = report->bandArea().width();
    // An emergency in red, a drill in the blue of the other reports.
    const QColor colour =
        outcome.drill ? QColor::fromRgba(0xFF4682B4) : QColor::fromRgba(0xFFB22222);

    QStringList details{outcome.Times()};
    // The desk's line is left out when there is none, so the height below is worked out from the
    // lines really present.
    if (!outcome.sede.isEmpty())
        details.append(QStringLiteral("Sede: ") + outcome.sede);
    details.append(outcome.Counts());
    const QFont detailFont = Verdana(13, false);
    const double detailHeight = QFontMetricsF(detailFont).lineSpacing() * details.size();
    // The details start at 20 mm, which leaves 2 mm free under their last line.
    Band& title = report->addBand(QStringLiteral("ReportTitle"), BandKind::ReportTitle,
                                  mm(22) + detailHeight);
    MemoView titolo = line(QStringLiteral("txtTitolo"), QRectF(0, 0, width, mm(10)),
                           Verdana(18, true), outcome.Title());
    titolo.background = colour;
    titolo.color = Qt::white;
    titolo.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    title.memos.push_back(titolo);
    MemoView kind = line(QStringLiteral("txtGiorno"), QRectF(0, mm(11), width, mm(8)),
                         Verdana(16, true), outcome.Day());
    kind.color = colour;
    kind.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    title.memos.push_back(kind);
    MemoView info =
        line(QStringLiteral("txtDettagli"), QRectF(0, mm(20), width, detailHeight), detailFont, {});
    info.lines = details;
    info.alignment = Qt::AlignHCenter | Qt::AlignTop;
    title.memos.push_back(info);

    addSection(*report, QStringLiteral("Rilevati"), RollCall::FoundHeading, outcome.found,
               QColor::fromRgba(0xFF2E8B57));
    // This section and the one before are printed even when empty. The red here is fixed and does
    // not follow the colour chosen for a drill.
    addSection(*report, QStringLiteral("NonRilevati"), RollCall::MissingHeading, outcome.missing,
               QColor::fromRgba(0xFFB22222));
    // Unlike the other two, this section appears only when somebody is in it.
    if (!outcome.left.isEmpty())
        addSection(*report, QStringLiteral("Usciti"), RollCall::LeftHeading, outcome.left,
                   QColor::fromRgba(0xFF708090));
    return report;
}

Result<> Print(const RollCall::Outcome& outcome, QWidget* window)
{
    const std::unique_ptr<TReport> report = Create(outcome);
    // The document's name is the file name without its last four characters, so FileName has to
    // end in a dot and a three-letter extension.
    return Report::Print(*report, RollCall::FileName(outcome.started).chopped(4), window);
}

} // namespace AppelloReport
