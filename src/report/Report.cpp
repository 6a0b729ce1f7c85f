#include "report/Report.h"

#include "core/text/Text.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace Report {

QFont Verdana(double pixels, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

QStringList TwoLines(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    qsizetype cut = text.size();
    while (cut > 1 && metrics.horizontalAdvance(text.left(cut)) > width)
        --cut;
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), cut);
    if (blank > 0 && text.at(cut) != QLatin1Char(' '))
        cut = blank;
    const QString first = Text::Trim(QStringView(text).left(cut));
    const QString rest = Text::Trim(QStringView(text).mid(cut));
    return {first, metrics.elidedText(rest, Qt::ElideRight, width)};
}

namespace {

// Text is laid out with its font three times larger and drawn scaled down by
// as much: whole pixel sizes would turn 8 points (10.667 px) into 11 px, while
// three times any size in whole points is a whole number of pixels.
constexpr double TextScale = 3;

double pixelsOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

QFont enlarged(const QFont& font)
{
    QFont big(font);
    big.setPixelSize(std::max(1, int(std::lround(pixelsOf(font) * TextScale))));
    return big;
}

// Control characters are measured and drawn alike only as blanks.
QString printable(QString text)
{
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return text;
}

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
    return memo.lineHeight > 0 ? memo.lineHeight
                               : QFontMetricsF(enlarged(memo.font)).lineSpacing() / TextScale;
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

TReport::TReport(QObject* parent)
    : QObject(parent), m_layout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{}

QSizeF TReport::pageSize() const
{
    const QSizeF size = m_layout.fullRect(QPageLayout::Millimeter).size();
    return {mm(size.width()), mm(size.height())};
}

double TReport::margin() const
{
    return mm(m_layout.margins(QPageLayout::Millimeter).left());
}

QSizeF TReport::bandArea() const
{
    const QSizeF size = m_layout.paintRect(QPageLayout::Millimeter).size();
    return {mm(size.width()), mm(size.height())};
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

namespace {

// The room kept at the foot of every page of a report of more than one for
// "Pagina N di M", which then stands well above the paper's edge.
constexpr double PageNumberRoom = 7;

} // namespace

Result<> TReport::Prepare()
{
    Result<> laid = Layout(bandArea().height());
    if (laid && m_numbered && m_pages.size() > 1)
        laid = Layout(bandArea().height() - mm(PageNumberRoom));
    return laid;
}

Result<> TReport::Layout(double room)
{
    m_pages.clear();
    Page page;
    double y = 0;
    const auto startPage = [&] {
        for (const auto& owned : m_bands)
            if (owned->kind == BandKind::PageHeader) {
                page.push_back({owned.get(), y, 0, -1, owned->height});
                y += owned->height;
            }
    };
    const auto newPage = [&] {
        m_pages.push_back(std::move(page));
        page = Page();
        y = 0;
        startPage();
    };
    startPage();
    const std::size_t headers = page.size();

    for (const auto& owned : m_bands) {
        const Band& band = *owned;
        if (band.kind == BandKind::PageHeader)
            continue;
        const MemoView* memo = band.allowSplit ? splittingMemo(band) : nullptr;
        // Sums of band heights carry rounding errors: what fits within a
        // millionth of a pixel fits.
        const bool fits = band.height <= room - y + 1e-6;
        if (!memo || fits) {
            if (!fits && page.size() > headers)
                newPage();
            // A band that cannot split and is taller than a page is cut at its foot.
            const double height = std::min(band.height, room - y);
            page.push_back({&band, y, 0, memo ? int(memo->lines.size()) : -1, height});
            y += height;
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
                if (page.size() <= headers)
                    return Failure{
                        QStringLiteral("La pagina non ha spazio per una riga del riepilogo.")};
                newPage();
                continue;
            }
            fit = std::min(fit, lines - line);
            // A page does not begin with the rest of a line above: the page
            // ends before that line, unless it is the page's only one.
            int whole = fit;
            while (whole > 0 && line + whole < lines && memo->goesOn.contains(line + whole))
                --whole;
            if (whole == 0 && page.size() > headers) {
                newPage();
                continue;
            }
            if (whole > 0)
                fit = whole;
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
    if (page.size() > headers)
        m_pages.push_back(std::move(page));
    return {};
}

Result<> TReport::Print(QPagedPaintDevice& device) const
{
    device.setPageLayout(m_layout);
    const QPageRanges ranges = device.pageRanges();
    const bool all = ranges.isEmpty();

    QPainter painter;
    if (!painter.begin(&device))
        return Failure{QStringLiteral("Impossibile avviare la stampa sulla stampante scelta.")};
    const double scale =
        std::min(device.width() / bandArea().width(), device.height() / bandArea().height());
    bool first = true;
    for (int number = 1; number <= int(m_pages.size()); ++number) {
        if (!all && !ranges.contains(number))
            continue;
        if (!first && !device.newPage())
            return Failure{
                QStringLiteral("Impossibile proseguire la stampa con una nuova pagina.")};
        first = false;
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, m_pages[number - 1]);
        painter.restore();
    }
    if (!painter.end())
        return Failure{QStringLiteral("Impossibile completare la stampa.")};
    return {};
}

void TReport::paintPage(QPainter& painter, const Page& page) const
{
    for (const Placement& placement : page) {
        if (placement.band->paint) {
            painter.save();
            placement.band->paint(painter,
                                  QRectF(0, placement.top, bandArea().width(), placement.height));
            painter.restore();
        }
        for (const MemoView& memo : placement.band->memos)
            paintMemo(painter, memo, placement);
    }
    const auto number = &page - m_pages.data();
    if (m_numbered && m_pages.size() > 1 && number >= 0 && number < qsizetype(m_pages.size()))
        paintPageNumber(painter, int(number) + 1);
}

// Small, right-aligned in the strip kept for it at the foot of the page.
void TReport::paintPageNumber(QPainter& painter, int number) const
{
    MemoView memo;
    memo.font = QFont(QStringLiteral("Verdana"));
    memo.font.setPointSizeF(7);
    memo.alignment = Qt::AlignRight | Qt::AlignVCenter;
    memo.rect = QRectF(0, bandArea().height() - mm(5), bandArea().width(), mm(4));
    memo.setText(QStringLiteral("Pagina %1 di %2").arg(number).arg(m_pages.size()));
    const Band margin{};
    paintMemo(painter, memo, {&margin, 0, 0, -1, pageSize().height()});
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
    const QFont font = enlarged(memo.font);
    painter.setFont(font);
    painter.setPen(memo.color);
    const int first = split ? where.firstLine : 0;
    const int count = split ? where.lineCount : int(memo.lines.size());
    const int flags = int(memo.alignment) | Qt::TextSingleLine;
    const QFontMetricsF metrics(font, painter.device());
    const double k = TextScale;
    painter.scale(1 / k, 1 / k);
    for (int i = 0; i < count; ++i) {
        QString text = memo.lines.at(first + i);
        if (memo.evaluatesDate)
            text.replace(QStringLiteral("[DATE]"), m_date);
        const QRectF line(rect.left() * k, (rect.top() + i * step) * k, rect.width() * k,
                          (split ? step : rect.height()) * k);
        painter.drawText(line, flags, fitting(printable(text), metrics, line.width()));
    }
    painter.restore();
}

} // namespace Report
