#pragma once

#include "ClickState.h"

#include <QString>
#include <QWidget>

class QSvgRenderer;

// A picture drawn from an SVG resource at whatever size and scaling it is
// shown, which can also serve as a button.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget* parent = nullptr);

    QString picture() const { return m_picture; }
    void setPicture(const QString& resource);

    // True while a handler listens to its clicks: the picture is a button.
    bool reactsToClick() const;
    // A click that does not come from the mouse (a screen reader's press):
    // the same signals, in the same order, as a click with the mouse.
    void click();

signals:
    void clicked();
    void mouseDown();
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_picture;
    QSvgRenderer* m_renderer = nullptr;
    ClickState m_click;
};
