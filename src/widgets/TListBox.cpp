/*
 * A list view over a line model, either its own or one held elsewhere. The model keeps a row count
 * apart from the lines, and each insertion, removal or reset is bracketed by a call before and one
 * after, so that the count changes only when the views are ready for it. The list treats selection
 * and current row separately: the selected row is made current before focus or keys are handled,
 * and settleCurrent afterwards drops a current row that has no focus or selection behind it.
 */
#include "widgets/TListBox.h"

#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    // Both bounds are needed while a change is under way: with m_rows still 5 and the lines
    // already down to 4, row 4 gives an empty value instead of reading past the end.
    if (!index.isValid() || index.row() >= m_rows || index.row() >= lines().size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return lines().at(index.row());
    case Qt::SizeHintRole:
        return m_itemSize;
    case Qt::ToolTipRole:
        if (const QString text = tip(index.row()); !text.isEmpty())
            return text;
        return {};
    case Qt::AccessibleTextRole:
        if (const QString text = spoken(index.row()); !text.isEmpty())
            return text;
        return {};
    default:
        return {};
    }
}

void ListModel::LinesAboutToReset()
{
    beginResetModel();
}

void ListModel::LinesReset()
{
    // The new count must be in place before the reset ends, because the views ask for rowCount as
    // soon as it does.
    m_rows = int(lines().size());
    endResetModel();
}

void ListModel::LineAboutToBeAdded(int row)
{
    beginInsertRows({}, row, row);
}

void ListModel::LineAdded()
{
    ++m_rows;
    endInsertRows();
}

void ListModel::LineChanged(int row)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void ListModel::LineAboutToBeRemoved(int row)
{
    beginRemoveRows({}, row, row);
}

void ListModel::LineRemoved()
{
    --m_rows;
    endRemoveRows();
}

// The result tells the list whether a new layout is needed, so an unchanged size must return
// false.
bool ListModel::setItemSize(const QSize& size)
{
    if (size == m_itemSize)
        return false;
    m_itemSize = size;
    if (m_rows > 0)
        emit dataChanged(index(0), index(m_rows - 1), {Qt::SizeHintRole});
    return true;
}

void StringListModel::setLines(QStringList lines, QStringList tips, QStringList spoken)
{
    LinesAboutToReset();
    m_lines = std::move(lines);
    m_tips = std::move(tips);
    m_spoken = std::move(spoken);
    LinesReset();
}

TListBox::TListBox(QWidget* parent)
    : QListView(parent), m_ownLines(new StringListModel(this)), m_model(m_ownLines)
{
    setModel(m_model);
    // The view may then measure one row and use its size for the rest.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setLayoutMode(QListView::SinglePass);
    updateItemSize();
}

void TListBox::clear()
{
    m_ownLines->setLines({});
}

void TListBox::setItems(QStringList items)
{
    m_ownLines->setLines(std::move(items));
}

void TListBox::setItems(QStringList items, QStringList tips, QStringList spoken)
{
    m_ownLines->setLines(std::move(items), std::move(tips), std::move(spoken));
}

QList<int> TListBox::itemIndexes() const
{
    QList<int> rows;
    // The selection lists its rows in no set order: 7, 2, 4 becomes 2, 4, 7 after the sort.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TListBox::setListModel(ListModel* model)
{
    // count, item and items read through m_model, so it must change together with the view's
    // model. The new model has its own item size, which is why the size is set again.
    m_model = model;
    setModel(model);
    updateItemSize();
}

int TListBox::itemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
        return;
    }
    const QModelIndex i = m_model->index(index);
    // This selects the row and makes it current; without the focus, settleCurrent then takes the
    // current row away and leaves the selection.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
    settleCurrent();
}

void TListBox::setItemWidth(int width)
{
    m_itemWidth = width;
    updateItemSize();
}

void TListBox::setShowScrollBars(bool show)
{
    const auto policy = show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    updateItemSize();
}

void TListBox::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A fixed item width does not depend on the viewport, so only full-width items follow a
    // resize.
    if (m_itemWidth == 0)
        updateItemSize();
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    makeSelectedCurrent();
    // The view makes its first row current when it takes the focus without one.
    QListView::focusInEvent(event);
    settleCurrent();
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    // The keys move on from the selected row.
    makeSelectedCurrent();
    QListView::keyPressEvent(event);
    settleCurrent();
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    settleCurrent();
}

void TListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    settleCurrent();
}

void TListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window, and keeps its
    // scroll position.
    if (!event->spontaneous())
        horizontalScrollBar()->setValue(0);
}

void TListBox::makeSelectedCurrent()
{
    // Where several can be selected, the keys move on from the current row.
    if (selectionMode() != QAbstractItemView::SingleSelection && currentIndex().isValid())
        return;
    const int selected = itemIndex();
    // NoUpdate moves the current row without touching the selection, so selectionChanged is not
    // triggered from here.
    if (selected >= 0)
        selectionModel()->setCurrentIndex(m_model->index(selected), QItemSelectionModel::NoUpdate);
}

void TListBox::settleCurrent()
{
    if (currentIndex().isValid() && (!hasFocus() || !selectionModel()->hasSelection()))
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

void TListBox::updateItemSize()
{
    const int width = m_itemWidth > 0 ? m_itemWidth : viewport()->width();
    // Laying out costs a pass over every row: only when the rows' size changed.
    if (m_model->setItemSize(QSize(width, m_itemHeight)))
        scheduleDelayedItemsLayout();
}
