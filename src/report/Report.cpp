#include "Report.h"

#include "platform/PrintDialog.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace Report {

namespace {

// The part of a line that the box has room for: what lies beyond its right
// edge is not drawn at all.
QString fitting(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

double memoLineHeight(const MemoView& memo)
{
    return memo.lineHeight > 0 ? memo.lineHeight : QFontMetricsF(memo.font).lineSpacing();
}

// The lines of the band's splitting memo, which decides where it breaks.
const MemoView* splittingMemo(const Band& band)
{
    for (const MemoView& memo : band.memos)
        if (memo.splitsBand)
            return &memo;
    return nullptr;
}

} // namespace

TReport::TReport(QObject* parent) : QObject(parent) {}

QSizeF TReport::bandArea() const
{
    return pageSize() - QSizeF(2 * margin(), 2 * margin());
}

Band& TReport::addBand(const QString& name, BandKind kind, double height)
{
    m_bands.push_back(std::make_unique<Band>());
    Band& band = *m_bands.back();
    band.name = name;
    band.kind = kind;
    band.height = height;
    return band;
}

Band* TReport::FindBand(const QString& name)
{
    for (auto& band : m_bands)
        if (band->name == name)
            return band.get();
    return nullptr;
}

MemoView* TReport::FindMemo(const QString& name)
{
    for (auto& band : m_bands)
        for (MemoView& memo : band->memos)
            if (memo.name == name)
                return &memo;
    return nullptr;
}

void TReport::Prepare()
{
    m_pages.clear();
    const double room = bandArea().height();
    Page page;
    double y = 0;
    const auto newPage = [&] {
        m_pages.push_back(std::move(page));
        page = Page();
        y = 0;
    };

    for (const auto& owned : m_bands) {
        const Band& band = *owned;
        const MemoView* memo = band.allowSplit ? splittingMemo(band) : nullptr;
        if (!memo || band.height <= room - y) {
            if (band.height > room - y && !page.empty())
                newPage();
            page.push_back({&band, y, 0, memo ? int(memo->lines.size()) : -1, band.height});
            y += band.height;
            continue;
        }

        // The band breaks between lines of its memo; what is below the memo
        // in the band follows the last line.
        const double step = memoLineHeight(*memo);
        const double below = band.height - memo->rect.top() - memo->lines.size() * step;
        int line = 0;
        const int lines = int(memo->lines.size());
        while (line < lines) {
            const double free = room - y - memo->rect.top();
            int fit = int(std::floor((free + 1e-6) / step));
            if (fit <= 0) {
                if (page.empty())
                    throw Error("La pagina non ha spazio per una riga del riepilogo.");
                newPage();
                continue;
            }
            fit = std::min(fit, lines - line);
            const bool last = line + fit == lines;
            double height = memo->rect.top() + fit * step;
            if (last)
                height = std::min(room - y, height + std::max(0.0, below));
            page.push_back({&band, y, line, fit, height});
            y += height;
            line += fit;
            if (!last)
                newPage();
        }
    }
    if (!page.empty())
        m_pages.push_back(std::move(page));
}

bool TReport::Print(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Accolix"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      m_portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    printer.setFromTo(0, 0);
    if (m_printerSetup)
        m_printerSetup(printer);
    if (!PrintDialog::Exec(&printer, parent))
        return false;

    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("Impossibile avviare la stampa sulla stampante scelta.");
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = area.width() / bandArea().width();

    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? printer.toPage() : int(m_pages.size());
    to = std::min(to, int(m_pages.size()));
    for (int number = from; number <= to; ++number) {
        if (number > from && !printer.newPage())
            throw Error("Impossibile proseguire la stampa con una nuova pagina.");
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, m_pages[number - 1]);
        painter.restore();
    }
    if (!painter.end())
        throw Error("Impossibile completare la stampa.");
    return true;
}

void TReport::paintPage(QPainter& painter, const Page& page) const
{
    for (const Placement& placement : page)
        for (const MemoView& memo : placement.band->memos)
            paintMemo(painter, memo, placement);
}

void TReport::paintMemo(QPainter& painter, const MemoView& memo, const Placement& where) const
{
    const bool split = where.lineCount >= 0 && &memo == splittingMemo(*where.band);
    const double step = memoLineHeight(memo);
    QRectF rect = memo.rect.translated(0, where.top);
    if (split)
        rect.setHeight(where.lineCount * step);
    else if (rect.bottom() > where.top + where.height)
        rect.setBottom(where.top + where.height);
    if (rect.height() <= 0)
        return;

    painter.save();
    painter.setClipRect(rect);
    if (memo.background.isValid())
        painter.fillRect(rect, memo.background);
    painter.setFont(memo.font);
    painter.setPen(memo.color);
    const int first = split ? where.firstLine : 0;
    const int count = split ? where.lineCount : int(memo.lines.size());
    const int flags = int(memo.alignment) | Qt::TextSingleLine;
    const QFontMetricsF metrics(memo.font, painter.device());
    for (int i = 0; i < count; ++i) {
        QString text = memo.lines.at(first + i);
        if (memo.evaluatesDate)
            text.replace(QStringLiteral("[DATE]"), m_date);
        const QRectF line(rect.left(), rect.top() + i * step, rect.width(),
                          split ? step : rect.height());
        painter.drawText(line, flags, fitting(text, metrics, rect.width()));
    }
    painter.restore();
}

} // namespace Report
