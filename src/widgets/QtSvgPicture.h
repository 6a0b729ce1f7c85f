#pragma once

#include <QtGlobal>

class QString;
class TVectorPicture;

// A picture as Qt's SVG renderer draws it (QtSvgPicture.cpp), in a library
// of its own beside the program, whose one function TVectorPicture::Read
// looks up by this name the first time.
inline constexpr char ReadQtSvgPictureFunction[] = "accolix_ReadQtSvgPicture";
extern "C" Q_DECL_EXPORT TVectorPicture* accolix_ReadQtSvgPicture(const QString& resource);
