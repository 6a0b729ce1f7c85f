#pragma once

#include "statistics/VisitStatistics.h"

#include <QWidget>

// The charts and figures of a period as the window shows them.
class StatisticsView : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsView(QWidget* parent = nullptr);

    void setSummary(const VisitStatistics::Summary& summary);
    const VisitStatistics::Summary& summary() const { return m_summary; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VisitStatistics::Summary m_summary;
};
