/*
 * Loads the fonts carried with the program, in one go or in two steps, and returns the families
 * gained. On Windows it first compares the installed families with those the windows ask for: if
 * none is missing nothing is loaded, otherwise the missing names are also mapped to carried ones.
 * Elsewhere the folder is loaded without that comparison.
 */
#include "widgets/ProgramFonts.h"

#include "core/io/ProgramFolder.h"

#include <QDir>
#include <QFont>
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
    // The folder name is appended directly, so the program's path must end with a separator.
    const QString folder = ProgramFolder::path() + QStringLiteral("fonts");
#ifdef Q_OS_WIN
    const QList<StandIn> missing = Missing(QFontDatabase::families());
    if (missing.isEmpty())
        return {};
    const QStringList families = LoadFrom(folder, faces);
    // Qt keeps a substitute once per face, so a second loading step adds no duplicates.
    for (const StandIn& standIn : missing)
        QFont::insertSubstitution(standIn.face, standIn.carried);
    return families;
#else
    return LoadFrom(folder, faces);
#endif
}

QList<StandIn> Missing(const QStringList& installed)
{
    static const QList<StandIn> standIns = {
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")},
    };
    QList<StandIn> missing;
    for (const StandIn& standIn : standIns)
        if (!installed.contains(standIn.face, Qt::CaseInsensitive))
            missing.append(standIn);
    return missing;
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
        // The two steps split the files without overlap: "DejaVuSansMono.ttf" fails the name test,
        // so FirstWindow skips it and Rest loads it.
        if (faces != Faces::All && firstWindowFace(name) != (faces == Faces::FirstWindow))
            continue;
        const QString path = dir.filePath(name);
        const int id = QFontDatabase::addApplicationFont(path);
        // A negative id means the file was refused; the others are still tried.
        if (id < 0) {
            qWarning().noquote() << "Cannot load the font" << QDir::toNativeSeparators(path)
                                 << "- unreadable or not a font file";
            continue;
        }
        // Regular and bold files often share a family, which is listed once.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families << family;
    }
    return families;
}

} // namespace ProgramFonts
