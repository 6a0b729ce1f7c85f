#pragma once

#include "core/statistics/VisitStatistics.h"

#include <QList>
#include <QWidget>
#include <array>

class QLabel;
class QTableWidget;

// The charts and figures of a period as the window shows them. What is drawn
// can also be read: the figures are labels, each chart is a place the focus
// reaches that names its figures to a screen reader, and each chart's values
// can be shown as a table in its place.
class StatisticsView : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsView(QWidget* parent = nullptr);

    void setSummary(const VisitStatistics::Summary& summary);
    const VisitStatistics::Summary& summary() const { return m_summary; }

    // Figures of a period other than the one chosen: dimmed, with a notice.
    void setStale(bool stale);
    bool stale() const { return m_stale; }

    // The tables of the charts' values in the charts' places, or the charts.
    void setShowTables(bool tables);
    bool showsTables() const { return m_showTables; }

    // The places of the four charts and their tables, in drawing order.
    QList<QWidget*> charts() const;
    QList<QTableWidget*> tables() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();
    void Fill();
    void ShowLine(QLabel* line) const;

    VisitStatistics::Summary m_summary;
    bool m_stale = false;
    bool m_showTables = false;
    std::array<QWidget*, 4> m_charts{};
    std::array<QTableWidget*, 4> m_tables{};
    QWidget* m_figures;
    QList<QLabel*> m_figureLines;
    QLabel* m_notice;
};
