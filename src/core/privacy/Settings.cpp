/*
 * Reads and writes three groups of settings in the INI text of the password store: the notice and
 * retention values, the last badge, and the shared register. Each reader loads the store's bytes,
 * looks its keys up by name and falls back to a default for what is missing. The writers all go
 * through WriteEntries, which changes only the keys it is given. Texts pass through Clean in both
 * directions, so a saved value comes back in the form in which it was stored.
 */
#include "core/privacy/Settings.h"

#include "core/access/PasswordStore.h"
#include "core/io/Log.h"
#include "core/io/ProgramFolder.h"

#include <QDir>

#include <initializer_list>
#include <iterator>

namespace Settings {

namespace {

// Section and key names are part of the stored format: after renaming one, the values already
// saved under it would read as missing and fall back to their defaults.
constexpr char Section[] = "Impostazioni";
constexpr char SedeKey[] = "Sede";
constexpr char TitolareKey[] = "Titolare";
constexpr char ContattoKey[] = "Contatto";
constexpr char MonthsKey[] = "ConservazioneMesi";
constexpr char BadgePrinterKey[] = "BadgeStampante";
constexpr char BadgeFormatKey[] = "BadgeFormato";
constexpr char SharingSection[] = "Condivisione";
constexpr char ActiveKey[] = "Attiva";
constexpr char ServerKey[] = "Server";
constexpr char PortKey[] = "Porta";
constexpr char DatabaseKey[] = "Database";
constexpr char DeskKey[] = "Postazione";
constexpr char CertificateKey[] = "Certificato";
constexpr char KeyKey[] = "Chiave";
constexpr char AuthorityKey[] = "Autorita";

int Months(const QByteArray& text)
{
    bool ok = false;
    const int months = text.trimmed().toInt(&ok);
    // Anything unreadable or out of range becomes 0, no limit, so a damaged value cannot cause a
    // deletion: "121", "-1" and "abc" all give 0, while " 6 " gives 6. Write clamps instead, and
    // stores 121 as 120.
    return ok && months >= 0 && months <= MaxMonths ? months : 0;
}

} // namespace

// The limit must be at least 1, because the character at limit - 1 is looked at when the text is
// too long. Blanking the control characters keeps a value on one line of the store.
QString Clean(const QString& text, int limit)
{
    QString cleaned = text;
    for (QChar& c : cleaned)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    cleaned = cleaned.trimmed();
    // Never cut a character made of two UTF-16 units in half.
    if (cleaned.size() > limit)
        cleaned.truncate(cleaned.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
    // The cut can leave a blank at the end: "ab cd" with a limit of 3 becomes "ab " and then "ab".
    return cleaned.trimmed();
}

Result<Values> Read(const QString& storePath)
{
    const Result<QByteArray> bytes = PasswordStore::ReadBytes(storePath);
    if (!bytes)
        return Failure{bytes.reason()};
    const auto value = [&](const char* key) {
        return PasswordStore::IniValue(*bytes, Section, key).value_or(QByteArray());
    };
    Values values;
    values.sede = Clean(QString::fromUtf8(value(SedeKey)), SedeLength);
    values.titolare = Clean(QString::fromUtf8(value(TitolareKey)), TitolareLength);
    values.contatto = Clean(QString::fromUtf8(value(ContattoKey)), ContattoLength);
    values.conservazioneMesi = Months(value(MonthsKey));
    return values;
}

namespace {

struct Entry
{
    const char* key;
    QByteArray value;
};

// Writes values of the section with the store's safe write; everything else
// stays byte for byte.
Result<> WriteEntries(const QString& storePath, std::initializer_list<Entry> entries,
                      const char* section = Section)
{
    const Result<QByteArray> original = PasswordStore::ReadBytes(storePath);
    if (!original)
        return Failure{original.reason()};
    QByteArray updated = *original;
    // A missing key goes right under the section's header: added last to
    // first, they stand in their own order.
    for (auto entry = std::rbegin(entries); entry != std::rend(entries); ++entry)
        updated = PasswordStore::WithIniValue(updated, section, entry->key, entry->value);
    // Never write a store from which the values would not be read back.
    for (const auto& entry : entries) {
        // The check runs on the finished text, once all the keys are in, so it also catches one
        // entry that spoils another. A failure here leaves the file as it was.
        if (PasswordStore::IniValue(updated, section, entry.key) != entry.value)
            return Failure{Log::Failure(QStringLiteral("Cannot store the settings in"), storePath,
                                        QStringLiteral("the new values would not read back"))};
    }
    // Saving values that have not changed succeeds without touching the file.
    if (updated == *original)
        return {};
    return PasswordStore::WriteBytes(storePath, updated);
}

} // namespace

Result<> Write(const QString& storePath, const Values& values)
{
    return WriteEntries(
        storePath,
        {
            {SedeKey, Clean(values.sede, SedeLength).toUtf8()},
            {TitolareKey, Clean(values.titolare, TitolareLength).toUtf8()},
            {ContattoKey, Clean(values.contatto, ContattoLength).toUtf8()},
            {MonthsKey, QByteArray::number(qBound(0, values.conservazioneMesi, MaxMonths))},
        });
}

Result<Badge> ReadBadge(const QString& storePath)
{
    const Result<QByteArray> bytes = PasswordStore::ReadBytes(storePath);
    if (!bytes)
        return Failure{bytes.reason()};
    const auto value = [&](const char* key) {
        return Clean(
            QString::fromUtf8(PasswordStore::IniValue(*bytes, Section, key).value_or(QByteArray())),
            BadgeLength);
    };
    // Filled by position, so the order must stay that of the members of Badge: printer, then
    // format.
    return Badge{value(BadgePrinterKey), value(BadgeFormatKey)};
}

Result<> WriteBadge(const QString& storePath, const Badge& badge)
{
    return WriteEntries(storePath, {{BadgePrinterKey, Clean(badge.printer, BadgeLength).toUtf8()},
                                    {BadgeFormatKey, Clean(badge.format, BadgeLength).toUtf8()}});
}

Result<Sharing> ReadSharing(const QString& storePath)
{
    const Result<QByteArray> bytes = PasswordStore::ReadBytes(storePath);
    if (!bytes)
        return Failure{bytes.reason()};
    // Starts from the defaults declared in Sharing. Most lookups below pass the member's present
    // value as the fallback, so those defaults are written in one place only.
    Sharing sharing;
    // A value left empty is the default.
    const auto value = [&](const char* key, int limit, const QString& fallback) {
        const QString stored =
            Clean(QString::fromUtf8(
                      PasswordStore::IniValue(*bytes, SharingSection, key).value_or(QByteArray())),
                  limit);
        return stored.isEmpty() ? fallback : stored;
    };
    sharing.active = value(ActiveKey, 1, {}) == QLatin1String("1");
    sharing.server = value(ServerKey, ServerLength, sharing.server);
    bool ok = false;
    const int port = value(PortKey, 5, {}).toInt(&ok);
    // Port 0, 70000 or a text that is no number gives DefaultPort; 65535 is the highest accepted.
    sharing.port = ok && port > 0 && port < 65536 ? port : DefaultPort;
    sharing.database = value(DatabaseKey, DatabaseLength, sharing.database);
    sharing.desk = value(DeskKey, DeskLength, sharing.desk);
    sharing.certificate = value(CertificateKey, FileLength, sharing.certificate);
    sharing.key = value(KeyKey, FileLength, sharing.key);
    sharing.authority = value(AuthorityKey, FileLength, sharing.authority);
    return sharing;
}

Result<> WriteSharing(const QString& storePath, const Sharing& sharing)
{
    // A name left empty is stored empty, and ReadSharing then gives its default: clearing the
    // database here brings "accolix" back at the next read.
    return WriteEntries(
        storePath,
        {
            {ActiveKey, sharing.active ? "1" : "0"},
            {ServerKey, Clean(sharing.server, ServerLength).toUtf8()},
            {PortKey, QByteArray::number(sharing.port > 0 && sharing.port < 65536 ? sharing.port
                                                                                  : DefaultPort)},
            {DatabaseKey, Clean(sharing.database, DatabaseLength).toUtf8()},
            {DeskKey, Clean(sharing.desk, DeskLength).toUtf8()},
            {CertificateKey, Clean(sharing.certificate, FileLength).toUtf8()},
            {KeyKey, Clean(sharing.key, FileLength).toUtf8()},
            {AuthorityKey, Clean(sharing.authority, FileLength).toUtf8()},
        },
        SharingSection);
}

QString SharingFile(const QString& name)
{
    // An empty name stays empty; joined to the folder, it would look like a path to the folder
    // itself.
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return ProgramFolder::path() + name;
}

QString MonthsText(int months)
{
    if (months <= 0)
        return QStringLiteral("senza limite");
    return months == 1 ? QStringLiteral("1 mese") : QStringLiteral("%1 mesi").arg(months);
}

QString Describe(const Values& values)
{
    // A single arg call with all the values replaces the markers in one pass. Chained calls would
    // also replace a "%2" that someone typed inside the venue's name.
    return QStringLiteral("Sede: %1; Titolare: %2; Contatto: %3; Conservazione: %4")
        .arg(values.sede, values.titolare, values.contatto, MonthsText(values.conservazioneMesi));
}

QString DescribeSharing(const Sharing& sharing)
{
    // The port goes in as text because this form of arg takes only strings. The certificate, the
    // key and the authority appear by file name, not by content.
    return QStringLiteral("Registro condiviso: %1; Server: %2; Porta: %3; Database: %4; "
                          "Postazione: %5; Certificato: %6; Chiave: %7; Autorità: %8")
        .arg(sharing.active ? QStringLiteral("sì") : QStringLiteral("no"), sharing.server,
             QString::number(sharing.port), sharing.database, sharing.desk, sharing.certificate,
             sharing.key, sharing.authority);
}

} // namespace Settings
