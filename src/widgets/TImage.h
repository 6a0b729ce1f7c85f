#pragma once

#include "widgets/ClickState.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class TVectorPicture;

// A picture drawn from an SVG resource at whatever size and scaling it is
// shown, which can also serve as a button. Where Qt has no SVG support
// (Windows), the PNG the build drew of it at the display's scaling is shown
// instead (PictureScales.h).
class TImage : public TClickable<QWidget, TImage>
{
    Q_OBJECT
    Q_PROPERTY(bool drawnAhead READ drawnAhead WRITE setDrawnAhead)
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    QString picture() const { return m_picture; }
    void setPicture(const QString& resource);

    // A picture its window shows at once is drawn on another thread from the
    // moment it is set, at the size it has then, or taken as the build drew
    // it where that is the same (BuildDrawing.h): its window's first paint
    // need not draw it. Set before the picture.
    bool drawnAhead() const { return m_drawnAhead; }
    void setDrawnAhead(bool ahead) { m_drawnAhead = ahead; }

    // A picture that opens a web page is a link, not a button.
    bool isLink() const { return m_link; }
    void setLink(bool link) { m_link = link; }

    // An icon of a picture resource, at every size it was drawn.
    static QIcon Icon(const QString& resource);

    // Starts drawing the picture at its present size on another thread, so
    // that the first paint of a window about to be shown need not draw it.
    void DrawAhead();

signals:
    void clicked();
    void mouseDown();
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPicture();
    // What was drawn ahead, once done; null when nothing was.
    QImage TakeAhead();
#ifndef Q_OS_WIN
    // The build's drawing of the picture, taken when this machine would draw
    // the same; false when it would not, or there is none.
    bool TakeBuildDrawing();
    // The picture's renderer, read when first needed; null when the picture
    // cannot be drawn.
    TVectorPicture* Renderer();
#endif

    QString m_picture;
    bool m_link = false;
    bool m_drawnAhead = false;
#ifndef Q_OS_WIN
    // Read from its resource when first drawn, on whichever thread draws it.
    std::unique_ptr<TVectorPicture> m_renderer;
    struct Ahead;
    std::shared_ptr<Ahead> m_ahead;
#endif
    // The picture as last drawn, in device pixels: drawing the vectors and
    // texts again at every paint costs more than the rest of a window.
    QPixmap m_drawn;
};
