#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QResource>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <cstring>

// The first window's picture as the build drew it at 100 %, carried in the
// program's resources beside its SVG: where this machine would draw the same
// pixels (no display scaling, the carried faces standing in for every face
// the windows name, as on the build's machine), the window shows it without
// drawing the picture's vectors and texts at start-up. Four letters, the
// width and the height as 32-bit little-endian numbers, then the rows of
// premultiplied ARGB pixels of the machine that built it.
namespace BuildDrawing {

inline QString Stem(QString svg)
{
    if (svg.endsWith(QLatin1String(".svg")))
        svg.chop(4);
    return svg;
}

// login_logo.svg is drawn as login_logo-100.argb, beside it.
inline QString NameFor(const QString& svg)
{
    return Stem(svg) + QLatin1String("-100.argb");
}

// The window icon, too, is drawn by the build at the sizes, in pixels, that
// Qt on X11 asks a scalable icon for whenever a window is made. Its picture
// has no text, so the drawings hold wherever the program runs.
inline constexpr int IconSizes[] = {16, 32, 64, 128};

// logo.svg at 16 pixels is drawn as logo-icon16.argb, beside it.
inline QString IconNameFor(const QString& svg, int pixels)
{
    return Stem(svg) + QLatin1String("-icon") + QString::number(pixels) + QLatin1String(".argb");
}

// Where an icon draws a picture of the given size within rect: centred, at
// its own proportions, as Qt's own engine draws it.
inline QRect IconArea(QSize picture, const QRect& rect)
{
    picture.scale(rect.size(), Qt::KeepAspectRatio);
    QRect at(QPoint(), picture);
    at.moveCenter(rect.center());
    return at;
}

inline constexpr char Mark[4] = {'A', 'C', 'X', 'D'};
inline constexpr qsizetype HeaderSize = 12;

inline QByteArray Encode(const QImage& drawn)
{
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes(HeaderSize, '\0');
    std::memcpy(bytes.data(), Mark, sizeof Mark);
    qToLittleEndian<quint32>(quint32(image.width()), bytes.data() + 4);
    qToLittleEndian<quint32>(quint32(image.height()), bytes.data() + 8);
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                     qsizetype(image.width()) * 4);
    return bytes;
}

// The bytes of a drawing the program carries in its resources, kept
// uncompressed as the build stores them; none where it carries none.
inline QByteArray Carried(const QString& name)
{
    const QResource drawing(name);
    return drawing.isValid() && drawing.compressionAlgorithm() == QResource::NoCompression
               ? drawing.uncompressedData()
               : QByteArray();
}

// A null image when the bytes are not a whole drawing.
inline QImage Decode(const QByteArray& bytes)
{
    if (bytes.size() < HeaderSize || std::memcmp(bytes.constData(), Mark, sizeof Mark) != 0)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes.constData() + 8);
    if (width == 0 || height == 0 || width > 8192 || height > 8192 ||
        bytes.size() != HeaderSize + qsizetype(width) * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + HeaderSize + qsizetype(y) * width * 4,
                    size_t(width) * 4);
    return image;
}

} // namespace BuildDrawing
