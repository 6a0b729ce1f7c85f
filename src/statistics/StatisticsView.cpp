/*
 * Keeps a copy of the period's summary and redraws the charts from it at each paint, so a resize
 * needs no new data.
 */
#include "StatisticsView.h"

#include "report/StatisticsCharts.h"

#include <QPainter>

StatisticsView::StatisticsView(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Grafici delle visite"));
}

void StatisticsView::setSummary(const VisitStatistics::Summary& summary)
{
    m_summary = summary;
    update();
}

void StatisticsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    // The half pixel inwards keeps one-pixel outlines sharp and inside the widget.
    StatisticsCharts::Paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_summary);
}
