#include "ProgramFonts.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFontDatabase>
#include <QtDebug>

namespace ProgramFonts {

QStringList Load()
{
#ifdef Q_OS_WIN
    // Every Windows has Courier New, Arial, Verdana and Tahoma: no font travels.
    return {};
#else
    return LoadFrom(ProgramFolder::path() + QStringLiteral("fonts"));
#endif
}

QStringList LoadFrom(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qWarning().noquote() << "No fonts folder" << QDir::toNativeSeparators(folder)
                             << "- the system's fonts are used";
        return {};
    }
    QStringList families;
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            qWarning().noquote() << "Cannot load the font" << QDir::toNativeSeparators(path)
                                 << "- unreadable or not a font file";
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families << family;
    }
    return families;
}

} // namespace ProgramFonts
