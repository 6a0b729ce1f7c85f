#pragma once

#include <QColor>
#include <QWidget>

// A screen: a top-level window that lives for the whole run and is only shown
// and hidden. FormShow runs at every showing, FormClose at every closing and
// may keep the window open.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    void setBackgroundGradient(const QColor& top, const QColor& bottom);
    // A window of fixed client size with a title bar but no title-bar buttons,
    // centred on the screen whenever it is shown.
    void setFixedLook(const QSize& clientSize);

protected:
    virtual void FormShow() {}
    // Returns false to keep the window open.
    virtual bool FormClose() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_top = Qt::white;
    QColor m_bottom = Qt::white;
    bool m_centred = false;
};
