#pragma once

#include "widgets/ClickState.h"

#include <QLabel>

// A line of text in a colour of its own that can serve as a link: it reports
// mouse down, mouse up and click as TImage does.
class TText : public TClickable<QLabel, TText>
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

signals:
    void clicked();
    void mouseDown();
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
};
