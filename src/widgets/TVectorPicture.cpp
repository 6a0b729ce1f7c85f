#include "widgets/TVectorPicture.h"

#include "core/io/LateLibrary.h"
#include "widgets/QtSvgPicture.h"

std::unique_ptr<TVectorPicture> TVectorPicture::Read(const QString& resource)
{
    using ReadFunction = TVectorPicture* (*)(const QString&);
    static const ReadFunction read = [] {
        const Result<void*> function =
            LateLibrary::Function(QStringLiteral("libaccolix_svg.so"), ReadQtSvgPictureFunction);
        return function ? reinterpret_cast<ReadFunction>(*function) : nullptr;
    }();
    return std::unique_ptr<TVectorPicture>(read ? read(resource) : nullptr);
}
