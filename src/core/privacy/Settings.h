#pragma once

#include "core/text/Result.h"

#include <QString>
#include <optional>

// The desk's settings, kept in the password store's section "Impostazioni"
// beside the password, whose section stays byte for byte as it was.
namespace Settings {

inline constexpr int SedeLength = 60;
inline constexpr int TitolareLength = 100;
inline constexpr int ContattoLength = 100;
inline constexpr int MaxMonths = 120;
inline constexpr int BadgeLength = 200;

struct Values
{
    QString sede;              // the venue's name, printed on the privacy notice
    QString titolare;          // the data controller
    QString contatto;          // the contact for privacy matters
    int conservazioneMesi = 0; // months the registers are kept; 0 is no limit

    bool operator==(const Values&) const = default;
};

// A value as it is kept: control characters as blanks, trimmed, cut to its
// limit.
QString Clean(const QString& text, int limit);

// The settings of the store at path; the defaults for a value, a section or a
// store that is missing; the reason (logged) when the store cannot be read.
Result<Values> Read(const QString& storePath);
// Writes the four values with the store's safe write; everything outside the
// section stays byte for byte.
Result<> Write(const QString& storePath, const Values& values);

// The printer and the size the last badge was printed on, remembered for the
// next one; empty when none was printed yet.
struct Badge
{
    QString printer;
    QString format;

    bool operator==(const Badge&) const = default;
};
Result<Badge> ReadBadge(const QString& storePath);
// Writes the two values as Write does.
Result<> WriteBadge(const QString& storePath, const Badge& badge);

// Sharing the register with other desks through a server, in the section
// "Condivisione" of the same store. Off by default.
inline constexpr int DefaultPort = 5432;
inline constexpr int ServerLength = 253;
inline constexpr int DatabaseLength = 63;
inline constexpr int DeskLength = 63;
inline constexpr int FileLength = 260;

struct Sharing
{
    bool active = false;
    QString server;
    int port = DefaultPort;
    QString database = QStringLiteral("accolix");
    QString desk; // the desk's name, its role on the server and its certificate's name
    // Relative to the program folder unless absolute.
    QString certificate = QStringLiteral("Postazione.crt");
    QString key = QStringLiteral("Postazione.key");
    QString authority = QStringLiteral("Autorita.crt");

    bool operator==(const Sharing&) const = default;
};
Result<Sharing> ReadSharing(const QString& storePath);
// Writes the values as Write does.
Result<> WriteSharing(const QString& storePath, const Sharing& sharing);
// A file named in the settings, as a full path: beside the program unless
// absolute.
QString SharingFile(const QString& name);

// "6 mesi", "1 mese", or "senza limite".
QString MonthsText(int months);
// The values in one line, for the log of changes.
QString Describe(const Values& values);
QString DescribeSharing(const Sharing& sharing);

} // namespace Settings
