#pragma once

#include <QColor>
#include <QDialog>

// A dialog: made for one opening, shown modally over its owner, destroyed when
// it closes (see Nav::OpenDialog). Fixed client size, no title-bar buttons,
// centred on the screen, a vertical gradient behind its controls.
class TDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TDialog(QWidget* owner);

    void setFixedLook(const QSize& clientSize);
    void setBackgroundGradient(const QColor& top, const QColor& bottom);
    // Centred on the owner instead of the screen.
    void setCentredOnOwner(bool onOwner) { m_onOwner = onOwner; }

protected:
    virtual void FormShow() {}

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_top = Qt::white;
    QColor m_bottom = Qt::white;
    bool m_onOwner = false;
};
