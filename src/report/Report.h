#pragma once

#include "core/text/Result.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// A small banded report engine. Every measure is in pixels at 96 per inch,
// whatever the resolution of the printer.
namespace Report {

inline constexpr double PxPerMm = 96.0 / 25.4;
inline double mm(double millimetres)
{
    return millimetres * PxPerMm;
}

// The reports' face at a size in pixels, rounded to a whole pixel.
QFont Verdana(double pixels, bool bold = false);

// A text as wide as width at most: one line, or two broken between words
// where it can be, the second ending in "…" when the rest does not fit.
QStringList TwoLines(const QString& text, const QFont& font, double width);

// A box of text. Its lines are drawn as they are, one under the other, never
// wrapped and cut at the box's right edge; a tab or any other control character
// prints as one blank. The font's size is exact at any resolution, whether it
// is given in points or in pixels at 96 per inch.
struct MemoView
{
    QString name;
    QRectF rect; // within its band
    QFont font;
    QColor color = Qt::black;
    QColor background; // none when invalid
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QStringList lines;
    double lineHeight = 0; // 0: the font's own line spacing
    // The memo whose lines may go on over the next page when its band splits.
    bool splitsBand = false;
    // Lines (by index) that go on from the line above and begin a page only
    // where that line and those it goes on from fill a page by themselves.
    QList<int> goesOn;
    // [DATE] in the text stands for the date of printing; any other text is
    // drawn exactly as it is.
    bool evaluatesDate = false;

    void setText(const QString& text) { lines = QStringList{text}; }
};

// A page header is drawn at the top of every page, above the other bands.
enum class BandKind { PageHeader, ReportTitle, MasterData, Footer };

struct Band
{
    QString name;
    BandKind kind;
    double height = 0;
    // A band taller than the room left continues on the next page, line by line
    // of its memo views.
    bool allowSplit = false;
    std::vector<MemoView> memos;
    // A drawing of its own in the band's rect, under its memo views.
    std::function<void(QPainter&, const QRectF&)> paint;
};

// One piece of a band placed on a page: the band's memo lines from..to.
struct Placement
{
    const Band* band;
    double top;
    int firstLine;
    int lineCount;
    double height;
};

using Page = std::vector<Placement>;

class TReport : public QObject
{
    Q_OBJECT

public:
    explicit TReport(QObject* parent = nullptr);

    // The paper and its margins; A4 landscape with 10 mm margins unless set.
    const QPageLayout& pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout& layout) { m_layout = layout; }
    QSizeF pageSize() const;
    double margin() const;
    QSizeF bandArea() const;

    Band& addBand(const QString& name, BandKind kind, double height);
    Band* FindBand(const QString& name);
    MemoView* FindMemo(const QString& name);

    // Lays the bands out on pages anew, discarding pages prepared before. A
    // report of more than one page keeps a strip at the foot of each for its
    // number. The reason, in the user's words, when a line finds no room.
    Result<> Prepare();
    const std::vector<Page>& pages() const { return m_pages; }

    // Paints the prepared pages on the device (a printer set up by the print
    // dialog, a PDF writer, ...), laid out with pageLayout(); a printer's page
    // range is honoured. The reason, in the user's words, when the device
    // refuses.
    Result<> Print(QPagedPaintDevice& device) const;
    // Paints one prepared page with the band area's top left corner at 0,0.
    // A report of more than one page numbers its pages in the bottom margin.
    void paintPage(QPainter& painter, const Page& page) const;

    // The value of [DATE] in a memo's text.
    void setDateText(const QString& date) { m_date = date; }
    // Pages that are no pages of a document (badges) go unnumbered.
    void setNumbered(bool numbered) { m_numbered = numbered; }

private:
    void paintMemo(QPainter& painter, const MemoView& memo, const Placement& where) const;
    void paintPageNumber(QPainter& painter, int number) const;
    Result<> Layout(double room);

    QPageLayout m_layout;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Page> m_pages;
    QString m_date;
    bool m_numbered = true;
};

} // namespace Report
