/*
 * Builds a three-band report whose parts are found again by name: CreateTemplate sets the fonts
 * and boxes, Fill puts in the title, lines and date, and SetBody sizes the body to its lines.
 * Filling does not lay out pages: TReport::Prepare must run after it, as pages prepared earlier
 * keep the old line counts.
 */
#include "report/DaySummary.h"

#include "core/io/Clock.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"
#include "report/Report.h"
#include "report/ReportPrinting.h"

#include <new>

namespace DaySummary {

using namespace Report;

namespace {

// Height of one visit line on paper, and what the band adds below the lines.
constexpr double LineHeight = 12.822;
constexpr double BandPadding = 10;

QFont pointFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

TReport* CreateTemplate(QObject* owner)
{
    auto* report = new TReport(owner);
    report->setObjectName(QStringLiteral("frxReport"));
    const QColor slateGrey = QColor::fromRgba(0xFF708090);

    Band& title = report->addBand(QStringLiteral("ReportTitle"), BandKind::ReportTitle, mm(8));
    MemoView titolo;
    titolo.name = QStringLiteral("txtTitolo");
    titolo.rect = QRectF(mm(2), mm(1), mm(273), mm(5));
    titolo.font = pointFont(QStringLiteral("Verdana"), 9, true);
    titolo.color = Qt::white;
    titolo.background = slateGrey;
    titolo.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    titolo.setText(QStringLiteral("Riepilogo"));
    title.memos.push_back(titolo);

    Band& master = report->addBand(QStringLiteral("MasterData"), BandKind::MasterData, mm(28));
    // Without this, a list taller than the page would be cut at its foot instead of going on.
    master.allowSplit = true;
    MemoView riepilogo;
    riepilogo.name = QStringLiteral("txtRiepilogo");
    riepilogo.rect = QRectF(mm(3), 0, mm(273), mm(27));
    QFont courier = pointFont(QStringLiteral("Courier New"), 8, false);
    courier.setStyleHint(QFont::Monospace);
    courier.setFixedPitch(true);
    riepilogo.font = courier;
    // SetBody sizes the box with the same constant, so the lines fill it exactly; the font's own
    // spacing might not match.
    riepilogo.lineHeight = LineHeight;
    riepilogo.splitsBand = true;
    master.memos.push_back(riepilogo);

    // Bands are laid out in the order added, so this one comes once, after the last visit line,
    // not on every page.
    Band& footer = report->addBand(QStringLiteral("Footer"), BandKind::Footer, mm(8));
    MemoView pagina;
    pagina.name = QStringLiteral("txtPagina");
    pagina.rect = QRectF(mm(3), mm(2), mm(272), mm(5));
    pagina.font = pointFont(QStringLiteral("Verdana"), 8, true);
    pagina.color = Qt::white;
    pagina.background = slateGrey;
    pagina.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    pagina.evaluatesDate = true;
    pagina.setText(QStringLiteral("Stampa eseguita in data [DATE]"));
    footer.memos.push_back(pagina);
    return report;
}

void SetBody(TReport* frxReport, const QStringList& lines)
{
    MemoView* body = frxReport->FindMemo(QStringLiteral("txtRiepilogo"));
    body->lines = lines;
    // 40 lines make a box of 512.88 px and a band of 522.88 px; no lines leave a band of 10 px
    // with nothing drawn from the memo.
    body->rect.setHeight(body->lines.size() * LineHeight);
    frxReport->FindBand(QStringLiteral("MasterData"))->height = body->rect.height() + BandPadding;
}

void Fill(TReport* frxReport, const QString& title, const QStringList& lines, const QDate& printed)
{
    frxReport->FindMemo(QStringLiteral("txtTitolo"))->setText(Text::Trim(title));
    SetBody(frxReport, lines);
    frxReport->setDateText(FormatSettings::DateToStr(printed));
}

} // namespace DaySummary
