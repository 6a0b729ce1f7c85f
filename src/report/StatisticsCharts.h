#pragma once

#include "platform/Result.h"
#include "statistics/VisitStatistics.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// The four charts of the visits of a period and their figures, drawn with
// QPainter on any device: the window, the printed page and the exported
// picture are one drawing. Sizes are pixels at 96 per inch.
namespace StatisticsCharts {

// The charts, two by two, with the figures in a column at their right.
void Paint(QPainter& painter, const QRectF& area, const VisitStatistics::Summary& summary);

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
