#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

// A small banded report engine. Every measure is in pixels at 96 per inch,
// whatever the resolution of the printer.
namespace Report {

inline constexpr double PxPerMm = 96.0 / 25.4;
inline double mm(double millimetres)
{
    return millimetres * PxPerMm;
}

// An error while a report is prepared or printed; its text is for the user.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A box of text. Its lines are drawn as they are, one under the other, never
// wrapped and cut at the box's right edge.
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
    // [DATE] in the text stands for the date of printing; any other text is
    // drawn exactly as it is.
    bool evaluatesDate = false;

    void setText(const QString& text) { lines = QStringList{text}; }
};

enum class BandKind { ReportTitle, MasterData, Footer };

struct Band
{
    QString name;
    BandKind kind;
    double height = 0;
    // A band taller than the room left continues on the next page, line by line
    // of its memo views.
    bool allowSplit = false;
    std::vector<MemoView> memos;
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

    // A4 with its margins, landscape unless set to portrait.
    QSizeF pageSize() const
    {
        return m_portrait ? QSizeF(mm(210), mm(297)) : QSizeF(mm(297), mm(210));
    }
    void setPortrait(bool portrait) { m_portrait = portrait; }
    double margin() const { return mm(10); }
    QSizeF bandArea() const;

    Band& addBand(const QString& name, BandKind kind, double height);
    Band* FindBand(const QString& name);
    MemoView* FindMemo(const QString& name);

    // Lays the bands out on pages anew, discarding pages prepared before.
    void Prepare();
    const std::vector<Page>& pages() const { return m_pages; }

    // Shows the print dialog and prints the prepared pages when it is
    // confirmed; false when it was cancelled.
    bool Print(QWidget* parent);
    void paintPage(QPainter& painter, const Page& page) const;

    // The value of [DATE] in a memo's text.
    void setDateText(const QString& date) { m_date = date; }

    // Runs on the printer before the print dialog shows it.
    void setPrinterSetup(std::function<void(QPrinter&)> setup)
    {
        m_printerSetup = std::move(setup);
    }

private:
    void paintMemo(QPainter& painter, const MemoView& memo, const Placement& where) const;

    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Page> m_pages;
    QString m_date;
    bool m_portrait = false;
    std::function<void(QPrinter&)> m_printerSetup;
};

} // namespace Report
