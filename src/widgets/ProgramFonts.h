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
// then the rest once it is shown.
enum class Faces { All, FirstWindow, Rest };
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

} // namespace ProgramFonts
