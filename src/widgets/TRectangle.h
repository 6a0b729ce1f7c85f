#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with a border, flat or with a vertical gradient; it
// draws only and lets the window treat it as a passive surface.
class TRectangle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(QColor gradientBottom READ gradientBottom WRITE setGradientBottom)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor)
    Q_PROPERTY(int strokeThickness READ strokeThickness WRITE setStrokeThickness)

public:
    explicit TRectangle(QWidget* parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& c);
    // When valid, the fill runs from fillColor at the top to this at the bottom.
    QColor gradientBottom() const { return m_gradientBottom; }
    void setGradientBottom(const QColor& c);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor& c);
    int strokeThickness() const { return m_thickness; }
    void setStrokeThickness(int thickness);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_gradientBottom;
    QColor m_stroke;
    int m_thickness = 1;
};
