/*
 * Builds a portrait A4 list with one row for each open visit line, a square to tick in each row
 * and a total at the end. Create splits the lines into fields and turns each into a band of its
 * own between the repeated headings and the closing total. Print takes the finished report and a
 * document name made from the same moment, so the title and the name agree on the time.
 */
#include "report/PresentiReport.h"

#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"
#include "report/Report.h"
#include "report/ReportPrinting.h"

#include <QFontMetricsF>
#include <new>

namespace PresentiReport {

using namespace Report;

namespace {

// Rows tall enough to tick the square by hand.
constexpr double RowHeight = 10;
// In a row of 10 mm this leaves 2 mm above and below the square.
constexpr double SquareSize = 6;

struct Column
{
    const char* caption;
    double left; // mm
    double width;
};
// Left edges and widths are in millimetres from the left of the band area, which is 190 mm wide:
// A4's 210 less two margins of 10. Note ends at 172, where the tick column begins.
constexpr Column Ingresso{"Ingresso", 2, 16};
constexpr Column Visitatore{"Visitatore", 20, 60};
constexpr Column Pass{"Pass n.", 82, 24};
constexpr Column Note{"Note", 108, 64};
constexpr double SquareLeft = 178;
// The tick column's heading, centred over the squares.
constexpr Column Verificato{"Verificato", SquareLeft + 3 - 9, 18};

// The memo is just as high as its lines and centred in the band: two lines of 12 in a band of 40
// take 24 and start at 8.
MemoView text(const QString& name, const Column& column, const QStringList& lines,
              const QFont& font, double bandHeight)
{
    MemoView memo;
    memo.name = name;
    memo.font = font;
    memo.lineHeight = QFontMetricsF(font).lineSpacing();
    memo.lines = lines;
    const double height = memo.lineHeight * lines.size();
    memo.rect = QRectF(mm(column.left), (bandHeight - height) / 2, mm(column.width), height);
    return memo;
}

// A memo without text, of which just the background is painted; it serves for bars, rules and
// squares as well as for the base of the title and the total.
MemoView filled(const QString& name, const QRectF& rect, const QColor& colour)
{
    MemoView memo;
    memo.name = name;
    memo.rect = rect;
    memo.background = colour;
    return memo;
}

QString timeText(const QDateTime& at)
{
    return FormatSettings::TimeToStr(at.time());
}

} // namespace

std::unique_ptr<TReport> Create(const QStringList& openLines, const QDateTime& at)
{
    auto report = std::make_unique<TReport>();
    report->setObjectName(QStringLiteral("frxPresenti"));
    report->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    const double width = report->bandArea().width();
    const QColor slateGrey = QColor::fromRgba(0xFF708090);

    // The title and the headings on every page; the title, the table and the
    // total share the left and right edges of the page's band area.
    Band& title = report->addBand(QStringLiteral("ReportTitle"), BandKind::PageHeader, mm(10));
    MemoView titolo =
        filled(QStringLiteral("txtTitolo"), QRectF(0, mm(1), width, mm(7)), slateGrey);
    titolo.font = Verdana(12, true);
    titolo.color = Qt::white;
    titolo.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    titolo.setText(QStringLiteral("Elenco dei visitatori presenti alle %1 del %2")
                       .arg(timeText(at), FormatSettings::DateToStr(at.date())));
    title.memos.push_back(titolo);

    const double headHeight = mm(8);
    Band& head = report->addBand(QStringLiteral("Intestazione"), BandKind::PageHeader, headHeight);
    for (const Column& column : {Ingresso, Visitatore, Pass, Note, Verificato}) {
        const QString caption = QString::fromLatin1(column.caption);
        // 8 points are 10.667 px, which Verdana rounds to 11.
        MemoView memo = text(QStringLiteral("tit") + caption, column, {caption},
                             Verdana(8 * 96.0 / 72, true), headHeight);
        // Replaces the centring done by text(): the captions end 7 mm down, half a millimetre
        // above the black rule.
        memo.rect.moveBottom(headHeight - mm(1));
        // The loop runs over copies of the columns, but a copy keeps its constant's caption
        // pointer, so comparing pointers is enough to find the tick column.
        if (column.caption == Verificato.caption)
            memo.alignment = Qt::AlignHCenter | Qt::AlignTop;
        head.memos.push_back(memo);
    }
    head.memos.push_back(filled(QStringLiteral("shpIntestazione"),
                                QRectF(0, headHeight - mm(0.5), width, mm(0.5)), Qt::black));

    const QFont rowFont = Verdana(12, false);
    // Smaller, so that a note of the full input limit fits on two lines.
    const QFont noteFont = Verdana(8 * 96.0 / 72, false);
    const double rowHeight = mm(RowHeight);
    // A row is a band that cannot split, so Layout moves it whole to the next page and repeats the
    // headings there. The 277 mm of a page less 18 mm of headings take 25 rows.
    for (qsizetype n = 0; n < openLines.size(); ++n) {
        const VisitFields visit = VisitLine::Split(openLines[n]);
        // The number, counted from 1, keeps the names of bands and memos apart, since FindBand and
        // FindMemo stop at the first match.
        const QString number = QString::number(n + 1);
        Band& row =
            report->addBand(QStringLiteral("Riga") + number, BandKind::MasterData, rowHeight);
        row.memos.push_back(text(QStringLiteral("txtIngresso") + number, Ingresso,
                                 {visit.entryTime}, rowFont, rowHeight));
        row.memos.push_back(text(QStringLiteral("txtVisitatore") + number, Visitatore,
                                 TwoLines(visit.visitor, rowFont, mm(Visitatore.width)), rowFont,
                                 rowHeight));
        row.memos.push_back(
            text(QStringLiteral("txtPass") + number, Pass, {visit.pass}, rowFont, rowHeight));
        row.memos.push_back(text(QStringLiteral("txtNote") + number, Note,
                                 TwoLines(visit.note, noteFont, mm(Note.width)), noteFont,
                                 rowHeight));
        // The square: a black one with a white one inside.
        const QRectF square(mm(SquareLeft), (rowHeight - mm(SquareSize)) / 2, mm(SquareSize),
                            mm(SquareSize));
        // Memos are painted in the order added, so the black square must come before the white
        // one, which is 0.4 mm smaller on each side and leaves a frame.
        row.memos.push_back(filled(QStringLiteral("shpSpunta") + number, square, Qt::black));
        row.memos.push_back(filled(QStringLiteral("bkgSpunta") + number,
                                   square.adjusted(mm(0.4), mm(0.4), -mm(0.4), -mm(0.4)),
                                   Qt::white));
        row.memos.push_back(filled(QStringLiteral("shpRiga") + number,
                                   QRectF(0, rowHeight - mm(0.25), width, mm(0.25)), slateGrey));
    }

    // Layout takes bands in the order added, so the total stands once, after the last row; an
    // empty list still prints it, with 0.
    Band& total = report->addBand(QStringLiteral("Footer"), BandKind::Footer, mm(8));
    MemoView totale =
        filled(QStringLiteral("txtTotale"), QRectF(0, mm(2), width, mm(5)), slateGrey);
    totale.font = Verdana(8 * 96.0 / 72, true);
    totale.color = Qt::white;
    totale.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    totale.setText(QStringLiteral("Totale presenti: %1").arg(openLines.size()));
    total.memos.push_back(totale);
    return report;
}

QString FileName(const QDateTime& at)
{
    return QStringLiteral("Presenti_%1_%2.pdf")
        .arg(FormatSettings::DateInFileName(at.date()), at.time().toString(QStringLiteral("HHmm")));
}

Result<> Print(const QStringList& openLines, const QDateTime& at, QWidget* window)
{
    const std::unique_ptr<TReport> report = Create(openLines, at);
    // Takes off the four characters of ".pdf"; PrintDialog::OfferedFile puts the extension on a
    // document name itself.
    return Report::Print(*report, FileName(at).chopped(4), window);
}

} // namespace PresentiReport
