#include "SearchReport.h"

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/MsgBox.h"
#include "platform/TListBox.h"
#include "report/DaySummary.h"
#include "report/Report.h"
#include "report/ReportPrinting.h"

#include <new>

namespace SearchReport {

using namespace Report;

namespace {

// A row is a visit line with its date in front. At the day summary's 8 pt a
// row with a full note would lose the end of the note at the right edge; at
// 7 pt (9 px) the longest row, 183 characters, fits the 273 mm of the memo.
constexpr int RowFontPixels = 9;
constexpr double LineHeight = 12.822 * 7 / 8;
constexpr double BandPadding = 10;

} // namespace

TReport* CreateTemplate(QObject* owner)
{
    // The page, the bands and the look of the day summary.
    TReport* report = DaySummary::CreateTemplate(owner);
    MemoView* body = report->FindMemo(QStringLiteral("txtRiepilogo"));
    body->font.setPixelSize(RowFontPixels);
    body->lineHeight = LineHeight;
    // The title on every page, on the left edge of the rows and the total.
    report->FindBand(QStringLiteral("ReportTitle"))->kind = BandKind::PageHeader;
    MemoView* title = report->FindMemo(QStringLiteral("txtTitolo"));
    const MemoView* footer = report->FindMemo(QStringLiteral("txtPagina"));
    title->rect.setLeft(footer->rect.left());
    title->rect.setWidth(footer->rect.width());
    return report;
}

void Print(TReport* frxReport, const TListBox* list, const QString& title, const QString& total,
           QWidget* window)
{
    if (list->count() == 0) {
        MsgBox::Warning(QStringLiteral("Attenzione: nessuna visita da stampare."));
        return;
    }
    try {
        frxReport->FindMemo(QStringLiteral("txtTitolo"))->setText(title);
        MemoView* body = frxReport->FindMemo(QStringLiteral("txtRiepilogo"));
        body->lines = list->items();
        body->rect.setHeight(body->lines.size() * LineHeight);
        frxReport->FindBand(QStringLiteral("MasterData"))->height =
            body->rect.height() + BandPadding;
        frxReport->FindMemo(QStringLiteral("txtPagina"))
            ->setText(total + QStringLiteral(" - Stampa eseguita in data [DATE]"));
        frxReport->setDateText(FormatSettings::DateToStr(Clock::today()));
        frxReport->Prepare();
        PrintThroughDialog(*frxReport, DocumentName(title), window);
    } catch (const Error& error) {
        MsgBox::Show(QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        MsgBox::Show(QStringLiteral("Memoria insufficiente per preparare la stampa."));
    }
}

} // namespace SearchReport
