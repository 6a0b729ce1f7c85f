#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

// The item texts of a TListBox; rows are all alike, so a list of any length
// lays out and scrolls in constant time.
class TListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QStringList& lines() const { return m_lines; }
    void setLines(QStringList lines);
    void append(const QString& line);
    void replace(int row, const QString& line);
    void remove(int row);
    // Whether the size changed.
    bool setItemSize(const QSize& size);

private:
    QStringList m_lines;
    QSize m_itemSize;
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

    void clear();
    void setItems(QStringList items);
    void addItem(const QString& text);
    void setItem(int index, const QString& text);
    void removeItem(int index);

    int itemIndex() const;
    // An index outside the list selects nothing.
    void setItemIndex(int index);

    // Width of every item; 0 makes items as wide as the list.
    int itemWidth() const { return m_itemWidth; }
    void setItemWidth(int width);
    void setShowScrollBars(bool show);
    // Height of every row.
    void setItemHeight(int height);

signals:
    // One item changed by addItem, setItem or removeItem; a list set whole
    // or cleared tells nothing.
    void itemAdded(int index);
    void itemChanged(int index, const QString& old);
    void itemRemoved(int index, const QString& old);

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

    TListModel* m_model;
    int m_itemWidth = 0;
    int m_itemHeight = 19;
};
