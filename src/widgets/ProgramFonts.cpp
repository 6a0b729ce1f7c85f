#include "widgets/ProgramFonts.h"

#include "core/io/AsideThread.h"
#include "core/io/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QtDebug>

#include <algorithm>
#include <thread>
#include <utility>

#ifndef Q_OS_WIN
#include <fontconfig/fontconfig.h>
#endif

namespace ProgramFonts {

namespace {

// The font files of a folder, by name. Told by their ending: a list asked
// with name filters compiles a regular expression, which costs more than the
// rest of the list.
QStringList fontFiles(const QDir& dir)
{
    QStringList files = dir.entryList(QDir::Files, QDir::Name);
    files.removeIf([](const QString& name) {
        return !name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
               !name.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive);
    });
    return files;
}

// Goes by the file name alone: "DejaVuSans-Bold.ttf" passes, "DejaVuSansMono.ttf" and
// "LiberationSans-Italic.ttf" do not.
bool firstWindowFace(const QString& file)
{
    return file.contains(QLatin1String("Sans")) && !file.contains(QLatin1String("Mono")) &&
           !file.contains(QLatin1String("Oblique")) && !file.contains(QLatin1String("Italic"));
}

} // namespace

namespace ConfigAhead {

namespace {

std::jthread& reading()
{
    static std::jthread thread;
    return thread;
}

} // namespace

void Start()
{
#ifndef Q_OS_WIN
    static bool started = false;
    if (std::exchange(started, true))
        return;
    // Qt's font database asks for the same configuration when it starts; read
    // once here, it is there when asked for. fontconfig makes it safely from
    // any thread, and needs nothing of Qt.
    reading() = AsideThread::Start([] { (void)FcInit(); });
#endif
}

void Wait()
{
    if (reading().joinable())
        reading().join();
}

} // namespace ConfigAhead

#ifndef Q_OS_WIN
namespace {

// The program's fonts, given to the system's font configuration as one
// folder: it keeps what it learnt of the files in its cache, where Qt's
// application fonts are read in full at every start, and twice. Gives the
// files it took and their families.
struct Added
{
    QStringList files;
    QStringList families;
};

Added AddToConfiguration(const QDir& dir)
{
    Added added;
    const QByteArray path = QFile::encodeName(dir.absolutePath());
    if (!FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(path.constData())))
        return added;
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        const QFileInfo info(QFile::decodeName(reinterpret_cast<const char*>(file)));
        if (info.absolutePath() != dir.absolutePath())
            continue;
        added.files << info.fileName();
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        if (!added.families.contains(name))
            added.families << name;
    }
    return added;
}

} // namespace
#endif

QStringList Load(Faces faces)
{
    const QString folder = ProgramFolder::path() + QStringLiteral("fonts");
#ifdef Q_OS_WIN
    const QList<StandIn> missing = Missing(QFontDatabase::families());
    if (missing.isEmpty())
        return {};
    const QStringList families = LoadFrom(folder, faces);
    for (const StandIn& standIn : missing)
        QFont::insertSubstitution(standIn.face, standIn.carried);
    return families;
#else
    // All of them come at once, with the first step.
    if (faces == Faces::Rest)
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return LoadFrom(folder, faces);
    const Added added = AddToConfiguration(dir);
    // Qt's font database, made now if it was not, knows them only if it was
    // not made before.
    const QStringList known = QFontDatabase::families();
    if (added.families.isEmpty() ||
        !std::all_of(added.families.cbegin(), added.families.cend(),
                     [&known](const QString& family) { return known.contains(family); }))
        return LoadFrom(folder, Faces::All);
    for (const QString& name : fontFiles(dir))
        if (!added.files.contains(name))
            qWarning().noquote() << "Cannot load the font"
                                 << QDir::toNativeSeparators(dir.filePath(name))
                                 << "- unreadable or not a font file";
    return added.families;
#endif
}

namespace {

const QList<StandIn>& standIns()
{
    static const QList<StandIn> all = {
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")},
    };
    return all;
}

} // namespace

bool EveryFaceStoodIn(const QStringList& installed)
{
    return Missing(installed).size() == standIns().size();
}

QList<StandIn> Missing(const QStringList& installed)
{
    QList<StandIn> missing;
    for (const StandIn& standIn : standIns())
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
    for (const QString& name : fontFiles(dir)) {
        if (faces != Faces::All && firstWindowFace(name) != (faces == Faces::FirstWindow))
            continue;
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
