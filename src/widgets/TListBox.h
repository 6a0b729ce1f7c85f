#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

// The item texts a TListBox shows; rows are all alike, so a list of any
// length lays out and scrolls in constant time. The lines may be held
// elsewhere: the model is told of each change before it is made, while the
// lines are as the views last saw them, and again once it is made.
class ListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    virtual const QStringList& lines() const = 0;
    // A row's text in full where its line shows it cut: the tooltip, and what
    // a screen reader reads of the row. Empty for a line shown whole.
    virtual QString tip(int) const { return {}; }
    virtual QString spoken(int) const { return {}; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Whether the size changed.
    bool setItemSize(const QSize& size);

protected:
    void LinesAboutToReset();
    void LinesReset();
    void LineAboutToBeAdded(int row);
    void LineAdded();
    void LineChanged(int row);
    void LineAboutToBeRemoved(int row);
    void LineRemoved();

private:
    // The rows the views know of, which the lines may already have passed.
    int m_rows = 0;
    QSize m_itemSize;
};

// Lines the list holds itself.
class StringListModel : public ListModel
{
    Q_OBJECT

public:
    using ListModel::ListModel;

    const QStringList& lines() const override { return m_lines; }
    QString tip(int row) const override { return m_tips.value(row); }
    QString spoken(int row) const override { return m_spoken.value(row); }
    void setLines(QStringList lines, QStringList tips = {}, QStringList spoken = {});

private:
    QStringList m_lines;
    QStringList m_tips;
    QStringList m_spoken;
};

// A list of text items with one selected index (-1 for none).
class TListBox : public QListView
{
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr);

    int count() const { return int(m_model->lines().size()); }
    QString item(int index) const { return m_model->lines().at(index); }
    const QStringList& items() const { return m_model->lines(); }

    // The list's own lines.
    void clear();
    void setItems(QStringList items);
    // Items some of which are shown cut: for each, its tooltip and what a
    // screen reader reads of it, empty where the item is shown whole.
    void setItems(QStringList items, QStringList tips, QStringList spoken);
    // The rows selected, in list order, where several can be.
    QList<int> itemIndexes() const;
    // From now on, lines held elsewhere; the list does not own the model.
    void setListModel(ListModel* model);

    int itemIndex() const;
    // An index outside the list selects nothing.
    void setItemIndex(int index);

    // Width of every item; 0 makes items as wide as the list.
    int itemWidth() const { return m_itemWidth; }
    void setItemWidth(int width);
    void setShowScrollBars(bool show);
    // Height of every row.
    void setItemHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Nothing looks current where nothing is selected, and each showing starts
    // at the left.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateItemSize();
    // Only the list with the focus has a current row (what a screen reader
    // calls the focused one), and only the selected row.
    void settleCurrent();
    void makeSelectedCurrent();

    StringListModel* m_ownLines;
    ListModel* m_model;
    int m_itemWidth = 0;
    int m_itemHeight = 19;
};
