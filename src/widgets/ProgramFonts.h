#pragma once

#include <QList>
#include <QStringList>

// The fonts the windows and the reports are drawn with travel in the
// program folder, under fonts/, so that the columns of the visit lines and
// the size of every text are the same on any machine.
namespace ProgramFonts {

// Adds every font file of the program folder's fonts/ folder to the
// application's fonts, where the system's font configuration finds them for
// the families the windows ask for ("Courier New" is matched by Liberation
// Mono, "Arial" by Liberation Sans, "Verdana" and "Tahoma" by DejaVu Sans)
// when the machine lacks those. Returns the families added. On Windows,
// where no font configuration matches families, the folder is loaded only
// when the system lacks one of those faces (Wine does), and each missing face
// is drawn with its carried family; Windows' own faces are kept.
//
// The faces can come in two steps: first the upright sans faces, all that
// the login window draws with (its texts, its picture and the default font),
// then the rest once it is shown. Elsewhere than on Windows, the folder is
// given to the system's font configuration, which keeps what it learnt of
// the files in its cache: all come with the first step, and the second does
// nothing. That needs Qt's font database not made yet, as at the start of
// the program; otherwise they are loaded one by one as on Windows.
enum class Faces { All, FirstWindow, Rest };

// The system's font configuration, read on a thread of its own: reading it
// is the longest step of the first use of fonts, and the first window's
// fonts wait only for what is left of it. On Linux the program starts it
// before the libraries it uses have made themselves ready (main.cpp).
// Nothing on Windows, which has no such configuration.
namespace ConfigAhead {

// Starts reading it, from the program's first thread; again, nothing.
void Start();
// Returns once the configuration is read; at once where it was not started
// or after the first call. Waited for, at the latest, when the program ends.
void Wait();

} // namespace ConfigAhead

QStringList Load(Faces faces = Faces::All);
// The same for the font files of any folder.
QStringList LoadFrom(const QString& folder, Faces faces = Faces::All);

// A face the windows name and the carried family that stands in for it.
struct StandIn
{
    QString face;
    QString carried;

    bool operator==(const StandIn&) const = default;
};
// The faces among those the windows name that the installed families lack.
QList<StandIn> Missing(const QStringList& installed);
// True when the installed families lack every face the windows name, so
// that the carried families draw all of them.
bool EveryFaceStoodIn(const QStringList& installed);

} // namespace ProgramFonts
