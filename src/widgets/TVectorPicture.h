#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QThread;

// A picture read from its SVG. Qt's SVG library is behind it, loaded only
// when the first picture is read (QtSvgPicture): the first window shows its
// picture as the build drew it (BuildDrawing.h), and the program's start
// needs the library no more than Qt's printing.
class TVectorPicture
{
public:
    virtual ~TVectorPicture() = default;

    // The picture of an SVG resource or file, which may not be valid; null,
    // with the reason logged, where Qt's SVG library cannot be loaded.
    static std::unique_ptr<TVectorPicture> Read(const QString& resource);

    virtual bool IsValid() const = 0;
    virtual QSize DefaultSize() const = 0;
    virtual void Render(QPainter* painter, const QRectF& bounds) = 0;
    // For a picture read on one thread and drawn on another.
    virtual void MoveToThread(QThread* thread) = 0;
};
