/*
 * Turns a summary of visits into four bar charts and a box of figures, painted by the same code
 * for a picture and for the printed page. Charts makes the data, LayOut the rectangles, and Paint
 * joins the two by index, so the order of the charts is also their place. Image and the body band
 * of Print both go through Paint, and WritePng saves what Image gives. Description puts a chart
 * into words from the same data, using the long names that run parallel to its bars.
 */
#include "report/StatisticsCharts.h"

#include "core/io/Log.h"
#include "core/io/SafeWrite.h"
#include "core/text/FormatSettings.h"
#include "report/Report.h"
#include "report/ReportPrinting.h"
#include "report/TextReport.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <new>

namespace StatisticsCharts {

using VisitStatistics::Summary;

namespace {

const QColor Ink = QColor::fromRgba(0xFF1F3F66);
const QColor BarColour = QColor::fromRgba(0xFF4682B4);
const QColor Marked = QColor::fromRgba(0xFFE07B00);
const QColor Grid = QColor::fromRgba(0xFFD0DCE8);
const QColor Frame = QColor::fromRgba(0xFF81AACD);

// Gap parts the boxes from each other; Pad is the room left inside a box at its sides.
constexpr double Gap = 10;
constexpr double Pad = 8;

QFont verdana(int pixels, bool bold = false)
{
    // Sized in pixels: a size in points would change with the device's resolution and no longer
    // match boxes measured in the painter's units.
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString decimal(double value)
{
    // The locale is fixed, so 2.5 is "2,5" whatever the settings of the computer.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(value, 'f', 1);
}

QString whole(double value)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(qRound64(value));
}

// The top of the scale, at least the value: 1, 2, 4, 6 or 8 times a power of
// ten, so that its half, the middle line, is as round; at least 2 for whole
// numbers, whose half must be whole too.
double scaleTop(double value, bool decimals)
{
    // Never less than 1, so paintChart can divide by the result even when every bar is 0.
    const double least = decimals ? 1 : 2;
    if (value <= least)
        return least;
    // After the loop the value lies above step and at most at ten times step. For 37 step is 10
    // and the scale ends at 40, its middle line at 20; for 90 even 8 times 10 is too low, and the
    // last line gives 100.
    double step = 1;
    while (step * 10 < value)
        step *= 10;
    for (const double k : {1.0, 2.0, 4.0, 6.0, 8.0})
        if (k * step >= value)
            return k * step;
    return 10 * step;
}

// A white box with its title at the top; the rect of the title.
QRectF paintBox(QPainter& painter, const QRectF& box, const QString& title)
{
    // Pen, brush and font stay changed on return; the callers save the painter before and restore
    // it after.
    painter.setPen(QPen(Frame, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    const QFont titleFont = verdana(12, true);
    painter.setFont(titleFont);
    painter.setPen(Ink);
    const QRectF titleRect(box.left() + Pad, box.top() + 4, box.width() - 2 * Pad,
                           QFontMetricsF(titleFont).height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    return titleRect;
}

// Works from the outside in: the highest bar gives the scale, the widths of the texts give the
// margins, and what is left of the box is the plot. Bars, labels and values are then placed by
// their slot, an equal share of the plot's width.
void paintChart(QPainter& painter, const QRectF& box, const Chart& chart)
{
    painter.save();
    const QRectF titleRect = paintBox(painter, box, chart.title);
    const QFont small = verdana(9);
    const QFontMetricsF smallMetrics(small);

    double top = 0;
    for (const auto& bar : chart.bars)
        top = std::max(top, bar.value);
    top = scaleTop(top, chart.decimals);
    // The top of the scale has at least as many digits as its half and as zero, so its width
    // serves for all three labels of the axis.
    const QString topText = chart.decimals && top < 10 ? decimal(top) : whole(top);
    const double axisWidth = smallMetrics.horizontalAdvance(topText) + 6;
    const double lineHeight = smallMetrics.height();
    // A label may take two lines, parted by a line end.
    double widest = 0;
    qsizetype labelLines = 1;
    for (const auto& bar : chart.bars) {
        const QStringList lines = bar.label.split(QLatin1Char('\n'));
        labelLines = std::max(labelLines, lines.size());
        for (const QString& line : lines)
            widest = std::max(widest, smallMetrics.horizontalAdvance(line));
    }
    const double labelHeight = lineHeight * double(labelLines);
    // A line is kept free over the plot for the value above a bar of full height: that text begins
    // 3 below the title instead of running into it.
    const double plotTop = titleRect.bottom() + lineHeight + 4;
    const QRectF plot(box.left() + Pad + axisWidth, plotTop, box.width() - 2 * Pad - axisWidth,
                      box.bottom() - Pad - labelHeight - 2 - plotTop);
    // The frame and the title are already drawn and stay as an empty box. An empty chart must stop
    // here, before the width is divided by the number of bars.
    if (plot.width() <= 0 || plot.height() <= 0 || chart.bars.isEmpty()) {
        painter.restore();
        return;
    }

    painter.setFont(small);
    for (const double part : {0.0, 0.5, 1.0}) {
        const double y = plot.bottom() - part * plot.height();
        painter.setPen(QPen(Grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Ink);
        const double value = part * top;
        const QString text = chart.decimals && top < 10 ? decimal(value) : whole(value);
        painter.drawText(QRectF(box.left() + Pad, y - lineHeight / 2, axisWidth - 4, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }

    // With 31 bars on a width of 310 a slot is 10, its bar 7, and 1.5 stays free on each side.
    // Labels 26 wide need 30 each, three slots of 10, so every third bar gets one.
    const qsizetype count = chart.bars.size();
    const double slot = plot.width() / double(count);
    const double barWidth = std::max(1.0, slot * 0.7);
    // Labels under the bars, one every so many so that none overlaps.
    const qsizetype every = std::max<qsizetype>(1, qsizetype(std::ceil((widest + 4) / slot)));
    const auto valueText = [&chart](double value) { return ValueText(chart, value); };
    // Values are shown on all bars or, when one is too wide for its slot, on the marked bar alone.
    // A chart that does not ask for values starts at false and ends the same way.
    bool valuesFit = chart.values;
    for (const auto& bar : chart.bars)
        valuesFit = valuesFit && smallMetrics.horizontalAdvance(valueText(bar.value)) + 2 <= slot;
    for (qsizetype i = 0; i < count; ++i) {
        const auto& bar = chart.bars[i];
        // A value of 30 on a scale up to 40 fills three quarters of the plot's height.
        const double height = plot.height() * bar.value / top;
        const double x = plot.left() + i * slot + (slot - barWidth) / 2;
        const bool marked = i == chart.marked;
        // A bar of 0 draws nothing but keeps its slot, its label and, where values are shown, its
        // "0".
        if (height > 0)
            painter.fillRect(QRectF(x, plot.bottom() - height, barWidth, height),
                             marked ? Marked : BarColour);
        painter.setPen(Ink);
        const double centre = plot.left() + (i + 0.5) * slot;
        // The marked bar has its label even when its turn is skipped.
        if (i % every == 0 || marked) {
            const double w = widest + 4;
            painter.setPen(marked ? Marked : Ink);
            painter.drawText(QRectF(centre - w / 2, plot.bottom() + 2, w, labelHeight),
                             Qt::AlignHCenter | Qt::AlignTop, bar.label);
        }
        const QString value = valueText(bar.value);
        const double valueWidth = smallMetrics.horizontalAdvance(value) + 2;
        if (marked || valuesFit) {
            painter.setPen(marked ? Marked : Ink);
            // The rect is as wide as the wider of text and slot, so a marked value broader than
            // its slot is not cut.
            painter.drawText(QRectF(centre - std::max(valueWidth, slot) / 2,
                                    plot.bottom() - height - lineHeight - 1,
                                    std::max(valueWidth, slot), lineHeight),
                             Qt::AlignCenter, value);
        }
    }
    // Drawn last, so that the base line covers the grid line at 0 and the feet of the bars.
    painter.setPen(QPen(Ink, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.restore();
}

// Without texts only the box and its title are drawn, leaving free the area that LayOut gives as
// figureTexts.
void paintFigures(QPainter& painter, const QRectF& box, const Summary& s, bool texts)
{
    painter.save();
    const QFont font = FiguresFont();
    const double width = box.width() - 2 * Pad;
    double y = paintBox(painter, box, FiguresTitle()).bottom() + 6;
    if (!texts) {
        painter.restore();
        return;
    }
    painter.setFont(font);
    const double line = QFontMetricsF(font).lineSpacing();
    for (const QString& figure : VisitStatistics::FigureLines(s)) {
        for (const QString& text : TextReport::Wrap(figure, font, width)) {
            // This leaves only the current figure, but y never goes back: the figures after it
            // fail the same test, and nothing is drawn past the box.
            if (y + line > box.bottom() - 2)
                break;
            painter.drawText(QRectF(box.left() + Pad, y, width, line),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            y += line;
        }
        y += line / 3;
    }
    painter.restore();
}

} // namespace

// The charts come in the order of their places: periods and hours above, weekdays and stays below.
// In each, names must have one entry for every bar, in the same order, since Description pairs
// them by index.
QList<Chart> Charts(const Summary& s)
{
    using VisitStatistics::Step;
    QList<Chart> charts;

    Chart periods;
    periods.title = s.step == Step::Month  ? QStringLiteral("Visite per mese")
                    : s.step == Step::Week ? QStringLiteral("Visite per settimana")
                                           : QStringLiteral("Visite per giorno");
    periods.category = s.step == Step::Month  ? QStringLiteral("Mese")
                       : s.step == Step::Week ? QStringLiteral("Settimana")
                                              : QStringLiteral("Giorno");
    periods.quantity = QStringLiteral("Visite");
    periods.bars = s.periods;
    // A week's label is only its first day, so in words it becomes "dal" and that day.
    for (const VisitStatistics::Bar& bar : s.periods)
        periods.names.append(s.step == Step::Week ? QStringLiteral("dal ") + bar.label : bar.label);
    periods.values = true;
    charts.append(periods);

    Chart hours;
    hours.title = QStringLiteral("Ingressi per ora del giorno");
    hours.category = QStringLiteral("Ora");
    hours.quantity = QStringLiteral("Ingressi");
    for (int hour = 0; hour < 24; ++hour) {
        hours.bars.append({QString::number(hour), double(s.hours[size_t(hour)])});
        hours.names.append(QStringLiteral("dalle %1 alle %2").arg(hour).arg(hour + 1));
    }
    // paintChart compares this with the index of each bar, which here is the hour itself; a number
    // outside 0 to 23 marks none.
    hours.marked = s.busiestHour;
    charts.append(hours);

    Chart weekdays;
    weekdays.title = QStringLiteral("Media delle visite per giorno della settimana");
    weekdays.category = QStringLiteral("Giorno della settimana");
    weekdays.quantity = QStringLiteral("Media delle visite");
    // Monday comes first, as it must in the summary's weekdays too. The names are decoded before
    // they are shortened, so left(3) counts characters and not bytes: "lun", "mar", "mer".
    const char* names[] = {"lunedì",  "martedì", "mercoledì", "giovedì",
                           "venerdì", "sabato",  "domenica"};
    for (size_t day = 0; day < 7; ++day) {
        const QString name = QString::fromUtf8(names[day]);
        weekdays.bars.append({name.left(3), s.weekdays[day]});
        weekdays.names.append(name);
    }
    weekdays.values = true;
    // Averages need their decimal; this also lets the scale end at 1, with 0,5 in the middle.
    weekdays.decimals = true;
    charts.append(weekdays);

    Chart stays;
    stays.title = QStringLiteral("Durata della permanenza");
    stays.category = QStringLiteral("Durata");
    stays.quantity = QStringLiteral("Visite");
    stays.names = VisitStatistics::StayLabels();
    // Short forms for under the bars, in the order of the summary's stays and of StayLabels. There
    // must be one for each of StayClasses, as the loop below reads them by index; a line end in
    // one makes paintChart keep room for two lines.
    const QStringList labels = {QStringLiteral("<15\nmin"),     QStringLiteral("15-30\nmin"),
                                QStringLiteral("30-60\nmin"),   QStringLiteral("1-2 h"),
                                QStringLiteral("2-4 h"),        QStringLiteral(">4 h"),
                                QStringLiteral("senza\nuscita")};
    for (size_t stay = 0; stay < VisitStatistics::StayClasses; ++stay)
        stays.bars.append({labels[qsizetype(stay)], double(s.stays[stay])});
    stays.values = true;
    charts.append(stays);
    return charts;
}

QString ValueText(const Chart& chart, double value)
{
    // The scale drops its decimal from 10 up, a bar's value does not: 12.5 prints as "12,5" beside
    // a scale of 0, 10 and 20.
    return chart.decimals ? decimal(value) : whole(value);
}

QString Description(const Chart& chart)
{
    // Stays at -1 until a bar above 0 turns up, so a chart of zeros reads "nessuno". Of equal bars
    // the first is named.
    qsizetype highest = -1;
    QStringList values;
    for (qsizetype i = 0; i < chart.bars.size(); ++i) {
        if (chart.bars[i].value > 0 &&
            (highest < 0 || chart.bars[i].value > chart.bars[highest].value))
            highest = i;
        values.append(chart.names.value(i) + QStringLiteral(": ") +
                      ValueText(chart, chart.bars[i].value));
    }
    const QString top = highest < 0 ? QStringLiteral("nessuno")
                                    : chart.names.value(highest) + QStringLiteral(" con ") +
                                          ValueText(chart, chart.bars[highest].value);
    // All four texts go in with one call, so a "%1" within a title or a name would not be taken
    // for a place to fill.
    return QStringLiteral("%1. Valore più alto: %2. %3: %4.")
        .arg(chart.title, top, chart.quantity, values.join(QStringLiteral("; ")));
}

Layout LayOut(const QRectF& area)
{
    Layout layout;
    // The figures take 27% of the width but at least 230, which decides below about 852. An area
    // of 1000 by 610 gives them 270, and each chart 355 by 300, the second column beginning at 365
    // and the second row at 310.
    const double figuresWidth = std::max(230.0, area.width() * 0.27);
    const QRectF chartsArea(area.left(), area.top(), area.width() - figuresWidth - Gap,
                            area.height());
    const double w = (chartsArea.width() - Gap) / 2;
    const double h = (chartsArea.height() - Gap) / 2;
    for (size_t i = 0; i < layout.charts.size(); ++i)
        layout.charts[i] = QRectF(chartsArea.left() + double(i % 2) * (w + Gap),
                                  chartsArea.top() + double(i / 2) * (h + Gap), w, h);
    layout.figures = QRectF(chartsArea.right() + Gap, area.top(), figuresWidth, area.height());
    // The same steps as in paintBox and paintFigures: 4 above the title, its height, 6 below.
    // Change them together, or texts placed in figureTexts no longer stand where paintFigures
    // draws its own.
    const double title = 4 + QFontMetricsF(verdana(12, true)).height() + 6;
    layout.figureTexts = layout.figures.adjusted(Pad, title, -Pad, -2);
    return layout;
}

QString FiguresTitle()
{
    return QStringLiteral("Dati del periodo");
}

QFont FiguresFont()
{
    return verdana(11);
}

void Paint(QPainter& painter, const QRectF& area, const Summary& summary, bool figureTexts)
{
    const Layout layout = LayOut(area);
    const QList<Chart> all = Charts(summary);
    // layout.charts needs a place for every chart that Charts returns.
    for (int i = 0; i < int(all.size()); ++i)
        paintChart(painter, layout.charts[size_t(i)], all[i]);
    paintFigures(painter, layout.figures, summary, figureTexts);
}

QImage Image(const Summary& summary, const QSize& size, qreal scale)
{
    // At scale 2 a size of 400 by 300 gives 800 by 600 pixels, while the ratio set below lets the
    // painter go on counting in 400 by 300.
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    // A new image holds undefined pixels, and the gaps between the boxes are never painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Half a unit inward puts the frames' thin lines on whole pixels at scale 1, instead of
    // blurring them over two, and keeps the outer ones inside the picture.
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), summary);
    return image;
}

Result<void> WritePng(const QString& path, const Summary& summary, const QSize& size, qreal scale)
{
    // Encoded in memory first, so a picture that cannot be encoded leaves the file at path
    // untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Image(summary, size, scale).save(&buffer, "PNG"))
        return Failure{Log::Failure(QStringLiteral("Cannot save"), path,
                                    QStringLiteral("the picture could not be encoded"))};
    return SafeWrite::Replace(path, bytes);
}

QString Title(const Summary& summary)
{
    return QStringLiteral("Statistiche delle visite dal %1 al %2")
        .arg(FormatSettings::DateToStr(summary.first), FormatSettings::DateToStr(summary.last));
}

Result<> Print(const Summary& summary, const QString& desk, const QDate& printed, QWidget* window)
{
    using namespace Report;
    TReport report;
    report.setObjectName(QStringLiteral("frxStatistiche"));
    const double width = report.bandArea().width();
    Band& title = report.addBand(QStringLiteral("ReportTitle"), BandKind::ReportTitle, mm(11));
    MemoView titolo;
    titolo.name = QStringLiteral("txtTitolo");
    titolo.rect = QRectF(0, 0, width, mm(9));
    titolo.font = verdana(15, true);
    titolo.background = BarColour;
    titolo.color = Qt::white;
    titolo.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    titolo.setText(Title(summary));
    title.memos.push_back(titolo);
    if (!desk.isEmpty()) {
        // Must grow before chartsHeight is worked out, which takes the title's height from the
        // page.
        title.height += mm(8);
        // A copy of the title's memo: what is not set again below, such as the alignment, stays
        // the same.
        MemoView sede = titolo;
        sede.name = QStringLiteral("txtSede");
        sede.rect = QRectF(0, mm(10), width, mm(7));
        sede.font = verdana(14, true);
        sede.background = QColor();
        sede.color = Qt::black;
        sede.setText(desk);
        title.memos.push_back(sede);
    }
    const double footHeight = mm(8);
    // The charts get what the other bands leave, less 1 mm, so that the three together stay within
    // one page. On 190 mm of height with a desk named that is 190 - 19 - 8 - 1 = 162 mm.
    const double chartsHeight = report.bandArea().height() - title.height - footHeight - mm(1);
    Band& body = report.addBand(QStringLiteral("Grafici"), BandKind::MasterData, chartsHeight);
    // The band keeps its own copy of the summary, because it paints later, when the pages are
    // printed.
    body.paint = [summary](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        Paint(painter, rect.adjusted(0, mm(2), 0, 0), summary);
    };
    Band& foot = report.addBand(QStringLiteral("Footer"), BandKind::Footer, footHeight);
    MemoView data;
    data.name = QStringLiteral("txtData");
    data.rect = QRectF(0, mm(2), width, mm(6));
    data.font = verdana(11);
    data.alignment = Qt::AlignRight | Qt::AlignVCenter;
    data.setText(QStringLiteral("Stampato il ") + FormatSettings::DateToStr(printed));
    foot.memos.push_back(data);
    // The report lives only in this call; Report::Print prepares it, shows the dialog and prints
    // before it returns.
    return Report::Print(report, DocumentName(Title(summary)), window);
}

} // namespace StatisticsCharts
