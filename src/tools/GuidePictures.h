#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The pictures of the user guide: the program's own windows, driven as an
// operator drives them through a day of example visits, each drawn at twice
// its size so that it stays sharp on paper.
namespace GuidePictures {

struct Picture
{
    // The name the guide's source gives the picture: the window's unit.
    QString name;
    // The window's client size when it was drawn, in pixels.
    QSize window;
    // The window at twice that size (device pixel ratio 2).
    QImage image;
};

// Draws every picture of the guide, in the order the operator meets the
// windows. Everything happens in a program folder of its own, removed
// afterwards, on a fixed day at a fixed time, with message boxes answered
// unseen: the same program gives the same pictures on any machine that has
// the same fonts. Needs a QApplication and must run with no window of the
// program open; on failure returns nothing and says why in error.
QList<Picture> RenderAll(QString* error);

} // namespace GuidePictures
