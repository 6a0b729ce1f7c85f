#pragma once

#include "ClickState.h"

#include <QLabel>

// A line of text in a colour of its own that can serve as a link: it reports
// mouse down, mouse up and click as TImage does.
class TText : public QLabel
{
    Q_OBJECT

public:
    explicit TText(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);

    // The links of the program: Tahoma 14 underlined, dark blue while at
    // rest, orange while a mouse button is held down on them.
    static QColor LinkNormal();
    static QColor LinkPressed();
    void setLinkLook();

    // True while a handler listens to its clicks: the text is a link.
    bool reactsToClick() const;
    // A click that does not come from the mouse, as TImage::click.
    void click();

signals:
    void clicked();
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickState m_click;
};
