/*
 * Registers the font files of a folder with the application, in name order, and returns the
 * families they bring. A missing folder or a bad file is logged and passed over, so the caller may
 * get an empty list but no failure.
 */
#include "ProgramFonts.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFontDatabase>
#include <QtDebug>

namespace ProgramFonts {

namespace {

// Goes by the file name alone: "DejaVuSans-Bold.ttf" passes, "DejaVuSansMono.ttf" and
// "LiberationSans-Italic.ttf" do not.
bool firstWindowFace(const QString& file)
{
    return file.contains(QLatin1String("Sans")) && !file.contains(QLatin1String("Mono")) &&
           !file.contains(QLatin1String("Oblique")) && !file.contains(QLatin1String("Italic"));
}

} // namespace

QStringList Load(Faces faces)
{
#ifdef Q_OS_WIN
    // Every Windows has Courier New, Arial, Verdana and Tahoma: no font travels.
    Q_UNUSED(faces);
    return {};
#else
    return LoadFrom(ProgramFolder::path() + QStringLiteral("fonts"), faces);
#endif
}

QStringList LoadFrom(const QString& folder, Faces faces)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        // Said once, with the first step.
        if (faces == Faces::Rest)
            return {};
        qWarning().noquote() << "No fonts folder" << QDir::toNativeSeparators(folder)
                             << "- the system's fonts are used";
        return {};
    }
    QStringList families;
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        // FirstWindow takes the files that pass the name test and Rest the others, so the two
        // steps together load each file once.
        if (faces != Faces::All && firstWindowFace(name) != (faces == Faces::FirstWindow))
            continue;
        const QString path = dir.filePath(name);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            qWarning().noquote() << "Cannot load the font" << QDir::toNativeSeparators(path)
                                 << "- unreadable or not a font file";
            continue;
        }
        // Regular and bold files usually share a family, which is listed once.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families << family;
    }
    return families;
}

} // namespace ProgramFonts
