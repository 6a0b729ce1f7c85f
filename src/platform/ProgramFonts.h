#pragma once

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
// which has those families, there is no such folder and nothing is added.
QStringList Load();
// The same for the font files of any folder.
QStringList LoadFrom(const QString& folder);

} // namespace ProgramFonts
