#pragma once

#include "core/statistics/VisitStatistics.h"
#include "core/text/Result.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>

class QPainter;
class QWidget;

// The four charts of the visits of a period and their figures, drawn with
// QPainter on any device: the window, the printed page and the exported
// picture are one drawing. Sizes are pixels at 96 per inch.
namespace StatisticsCharts {

// One chart: its title, what its bars count and what they stand for.
struct Chart
{
    QString title;
    QString category; // what a bar stands for, "Ora"
    QString quantity; // what it counts, "Ingressi"
    QList<VisitStatistics::Bar> bars;
    QStringList names;   // each bar's name in full, "dalle 9 alle 10"
    int marked = -1;     // the bar drawn in the marking colour, with its value
    bool values = false; // every bar's value over it, when every one fits
    bool decimals = false;
};

// The four charts of a period, in the order they are drawn.
QList<Chart> Charts(const VisitStatistics::Summary& summary);
// A bar's value as the chart writes it.
QString ValueText(const Chart& chart, double value);
// What the chart shows, in words: its title, its highest bar, every value.
QString Description(const Chart& chart);

// Where the drawing puts its parts within an area.
struct Layout
{
    std::array<QRectF, 4> charts;
    QRectF figures;
    QRectF figureTexts; // the figures' lines, under the box's title
};
Layout LayOut(const QRectF& area);
// The title of the figures' box, and the font of their lines.
QString FiguresTitle();
QFont FiguresFont();

// The charts, two by two, with the figures in a column at their right;
// without figureTexts, the figures' box is drawn empty under its title.
void Paint(QPainter& painter, const QRectF& area, const VisitStatistics::Summary& summary,
           bool figureTexts = true);

// The drawing of a size, at scale times its pixels, on white.
QImage Image(const VisitStatistics::Summary& summary, const QSize& size, qreal scale);

// The picture written as PNG with the safe write; the reason of a failure is
// logged.
Result<void> WritePng(const QString& path, const VisitStatistics::Summary& summary,
                      const QSize& size, qreal scale);

// The title that names the period.
QString Title(const VisitStatistics::Summary& summary);

// One A4 landscape page: the period and the desk's name in the heading, the
// drawing below; printed through the print dialog.
Result<> Print(const VisitStatistics::Summary& summary, const QString& desk, const QDate& printed,
               QWidget* window);

} // namespace StatisticsCharts
