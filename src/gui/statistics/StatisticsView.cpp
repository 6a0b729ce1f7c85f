/*
 * Shows one summary in two layers: paintEvent draws the charts on the widget itself, and child
 * widgets over them carry focus, accessible texts, tables and figures. setSummary stores the data
 * and Fill rewrites the children from it; Place lays them on the same rectangles that the painting
 * uses, so the two layers must share one layout. Stale figures are dimmed in both layers, by a
 * veil in the painting and by ShowLine and disabled tables among the children.
 */
#include "gui/statistics/StatisticsView.h"

#include "report/StatisticsCharts.h"
#include "widgets/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A chart's place: the focus stops on it, and a screen reader reads its
// title and what it shows.
class ChartArea : public QWidget
{
    Q_OBJECT

public:
    explicit ChartArea(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    // Draws nothing but the focus frame, so the chart painted by the parent shows through. The
    // frame lies 2 pixels inside the edge.
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
};

// Gives a ChartArea the role of a chart for screen readers. Q_OBJECT gives the class the name
// compared here; nullptr leaves other objects to Qt's other factories.
QAccessibleInterface* ChartFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ChartArea") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

// Endings of the object names, as in "icoGraficoOre" and "lstValoriOre". Their order and number
// must match m_charts and m_tables.
const char* const Names[] = {"Periodi", "Ore", "Settimana", "Permanenza"};

} // namespace

StatisticsView::StatisticsView(QWidget* parent)
    : QWidget(parent), m_figures(new QWidget(this)), m_notice(new QLabel(this))
{
    QAccessible::installFactory(&ChartFactory);
    setAccessibleName(QStringLiteral("Grafici delle visite"));
    for (size_t i = 0; i < m_charts.size(); ++i) {
        const QString name = QString::fromLatin1(Names[i]);
        m_charts[i] = new ChartArea(this);
        m_charts[i]->setObjectName(QStringLiteral("icoGrafico") + name);
        auto* table = new QTableWidget(this);
        table->setObjectName(QStringLiteral("lstValori") + name);
        table->setColumnCount(2);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        table->horizontalHeader()->setHighlightSections(false);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // Tab leaves the table instead of walking through its cells, so the window's tab order
        // goes on.
        table->setTabKeyNavigation(false);
        table->setFont(StatisticsCharts::FiguresFont());
        // Rows as tall as their text, so that a chart's values are in sight.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        // Tables start hidden, in keeping with m_showTables being false.
        table->hide();
        m_tables[i] = table;
    }
    m_figures->setObjectName(QStringLiteral("panDati"));
    auto* lines = new QVBoxLayout(m_figures);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    // The stretch stays the last item and pushes the figure lines to the top; Fill inserts before
    // it.
    lines->addStretch();

    m_notice->setObjectName(QStringLiteral("lblAvviso"));
    m_notice->setText(QStringLiteral("Premere Aggiorna per i dati del nuovo periodo"));
    m_notice->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    m_notice->setAlignment(Qt::AlignCenter);
    // Without its own background the notice would be mixed with the chart lines behind it.
    m_notice->setAutoFillBackground(true);
    m_notice->setFrameShape(QFrame::Box);
    QPalette notice = m_notice->palette();
    notice.setColor(QPalette::Window, Qt::white);
    notice.setColor(QPalette::WindowText, Look::argb(0xFF1F3F66));
    m_notice->setPalette(notice);
    m_notice->hide();
    // Fills from the default summary, so charts and tables have titles before the first count.
    Fill();
}

QList<QWidget*> StatisticsView::charts() const
{
    return {m_charts.begin(), m_charts.end()};
}

QList<QTableWidget*> StatisticsView::tables() const
{
    return {m_tables.begin(), m_tables.end()};
}

// Leaves the stale mark alone: the caller decides it anew with setStale.
void StatisticsView::setSummary(const VisitStatistics::Summary& summary)
{
    m_summary = summary;
    Fill();
    update();
}

void StatisticsView::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    // Set before the loop, because ShowLine reads m_stale to pick the colour.
    m_stale = stale;
    m_notice->setVisible(stale);
    for (QLabel* line : std::as_const(m_figureLines))
        ShowLine(line);
    for (QTableWidget* table : m_tables)
        table->setEnabled(!stale);
    update();
}

void StatisticsView::setShowTables(bool tables)
{
    m_showTables = tables;
    for (size_t i = 0; i < m_charts.size(); ++i) {
        // The one that had the focus hands it to its counterpart.
        QWidget* shown = tables ? static_cast<QWidget*>(m_tables[i]) : m_charts[i];
        QWidget* hidden = tables ? m_charts[i] : static_cast<QWidget*>(m_tables[i]);
        const bool focused = hidden->hasFocus();
        // Show, focus, hide, in this order: hiding the focused widget first would make Qt move the
        // focus elsewhere.
        shown->show();
        if (focused)
            shown->setFocus(Qt::OtherFocusReason);
        hidden->hide();
    }
    update();
}

// Rewrites the children from m_summary and can run any number of times: charts and tables are
// reused, the figure labels are made anew because their number may change.
void StatisticsView::Fill()
{
    const QList<StatisticsCharts::Chart> all = StatisticsCharts::Charts(m_summary);
    for (size_t i = 0; i < m_charts.size() && i < size_t(all.size()); ++i) {
        const StatisticsCharts::Chart& chart = all[qsizetype(i)];
        m_charts[i]->setAccessibleName(chart.title);
        m_charts[i]->setAccessibleDescription(StatisticsCharts::Description(chart));
        QTableWidget* table = m_tables[i];
        table->setAccessibleName(QStringLiteral("Tabella: ") + chart.title);
        table->setHorizontalHeaderLabels({chart.category, chart.quantity});
        table->setRowCount(int(chart.bars.size()));
        for (int row = 0; row < int(chart.bars.size()); ++row) {
            // value() gives an empty name when a bar has none, instead of reading past the list.
            auto* name = new QTableWidgetItem(chart.names.value(row));
            auto* value =
                new QTableWidgetItem(StatisticsCharts::ValueText(chart, chart.bars[row].value));
            value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The busiest hour stands out here as in the chart.
            if (row == chart.marked) {
                QFont bold = table->font();
                bold.setBold(true);
                name->setFont(bold);
                value->setFont(bold);
            }
            // The table owns its items and deletes the one that was in the cell, so refilling does
            // not leak.
            table->setItem(row, 0, name);
            table->setItem(row, 1, value);
        }
    }

    auto* lines = static_cast<QVBoxLayout*>(m_figures->layout());
    // Deleting a label also takes it out of the layout, which leaves the stretch alone.
    qDeleteAll(m_figureLines);
    m_figureLines.clear();
    int n = 0;
    for (const QString& figure : VisitStatistics::FigureLines(m_summary)) {
        auto* line = new QLabel(figure, m_figures);
        line->setObjectName(QStringLiteral("lblDato%1").arg(++n));
        line->setWordWrap(true);
        line->setFont(StatisticsCharts::FiguresFont());
        ShowLine(line);
        // With just the stretch, count() is 1 and the first line goes to index 0; the next goes to
        // 1, so the order is kept.
        lines->insertWidget(lines->count() - 1, line);
        m_figureLines.append(line);
    }
    Place();
}

void StatisticsView::ShowLine(QLabel* line) const
{
    // Dimmed as the charts under their veil.
    Look::setTextColor(line, m_stale ? Look::argb(0xFFA3B5C8) : Look::argb(0xFF1F3F66));
    line->setEnabled(!m_stale);
}

void StatisticsView::Place()
{
    const StatisticsCharts::Layout layout =
        StatisticsCharts::LayOut(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    for (size_t i = 0; i < m_charts.size(); ++i) {
        // Rounded outwards to whole pixels: a box from 10.5 to 200.5 becomes 10 to 201.
        const QRect box = layout.charts[i].toAlignedRect();
        m_charts[i]->setGeometry(box);
        m_tables[i]->setGeometry(box);
        // Names get three fifths, 180 of 300 pixels; the stretched last column takes the rest.
        m_tables[i]->setColumnWidth(0, box.width() * 3 / 5);
    }
    m_figures->setGeometry(layout.figureTexts.toAlignedRect());
    const QRectF charts = layout.charts.front().united(layout.charts.back());
    const QSize notice = m_notice->sizeHint() + QSize(32, 20);
    m_notice->setGeometry(
        QRect(QPoint(0, 0), notice)
            .translated(
                (charts.center() - QPointF(notice.width(), notice.height()) / 2).toPoint()));
    // The notice was created before the charts and tables, so it would otherwise lie beneath them.
    m_notice->raise();
}

void StatisticsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Place();
}

void StatisticsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    StatisticsCharts::Paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_summary,
                            false);
    if (m_stale)
        painter.fillRect(rect(), QColor(255, 255, 255, 170));
}

#include "StatisticsView.moc"
