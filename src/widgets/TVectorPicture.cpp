/*
 * Forwards each read to a function found in a separate library.
 */
#include "widgets/TVectorPicture.h"

#include "core/io/LateLibrary.h"
#include "widgets/QtSvgPicture.h"

std::unique_ptr<TVectorPicture> TVectorPicture::Read(const QString& resource)
{
    // Looked up once, at the first call; a null result stays.
    static const auto read = LateLibrary::FunctionOf<TVectorPicture* (*)(const QString&)>(
        QStringLiteral("libaccolix_svg.so"), ReadQtSvgPictureFunction);
    return std::unique_ptr<TVectorPicture>(read ? read(resource) : nullptr);
}
