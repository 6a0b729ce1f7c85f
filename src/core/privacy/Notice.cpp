/*
 * Loads, saves and fills in the text of the visitors' notice. Read gives the saved text or else
 * the built-in one, with bare line feeds between the lines, and Write puts the carriage returns
 * back for the file. Placeholders stay in the text on both paths; Filled replaces them in a copy,
 * so a changed setting shows at the next filling without an edit of the file.
 */
#include "core/privacy/Notice.h"

#include "core/io/FileAccess.h"
#include "core/io/ProgramFolder.h"
#include "core/io/SafeWrite.h"
#include "core/privacy/TextAppend.h"

namespace Notice {

QString Path()
{
    return ProgramFolder::path() + QStringLiteral("Informativa.txt");
}

QString DefaultText()
{
    // The names in braces must match those in Filled letter for letter; one that differs would
    // stay in the notice as it is written.
    return QStringLiteral(
        "Ai sensi dell'articolo 13 del Regolamento (UE) 2016/679 (GDPR) La informiamo che i "
        "dati raccolti al Suo ingresso nella sede {Sede} sono trattati come segue.\n"
        "\n"
        "Titolare del trattamento: {Titolare}.\n"
        "Contatto per le questioni relative alla privacy: {Contatto}.\n"
        "\n"
        "Dati raccolti: il Suo nome e cognome, il numero del pass consegnato, l'ora di ingresso "
        "e di uscita ed eventuali note utili alla visita.\n"
        "\n"
        "Finalità: la sicurezza della sede e delle persone presenti, compresa la gestione delle "
        "emergenze e delle evacuazioni, e la registrazione delle presenze.\n"
        "\n"
        "Base giuridica: il legittimo interesse del titolare alla sicurezza della sede e gli "
        "obblighi di legge in materia di salute e sicurezza sui luoghi di lavoro.\n"
        "\n"
        "Conservazione: i dati sono conservati {Conservazione}; trascorso questo periodo sono "
        "cancellati.\n"
        "\n"
        "Destinatari: i dati non sono comunicati né diffusi a terzi, salvo alle autorità "
        "competenti quando la legge lo richiede.\n"
        "\n"
        "Diritti: Lei può chiedere al titolare l'accesso ai Suoi dati, la loro rettifica o "
        "cancellazione, la limitazione del trattamento e opporsi al trattamento, scrivendo al "
        "contatto indicato sopra. Ha inoltre il diritto di proporre reclamo al Garante per la "
        "protezione dei dati personali (www.garanteprivacy.it).");
}

Result<QString> Read()
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
    // Write adds a line end even to an emptied notice, so the file then still has bytes; only a
    // missing or zero-length file brings the default text back.
    if (bytes->isEmpty())
        return DefaultText();
    return TextAppend::Split(*bytes).join(QLatin1Char('\n')).left(MaxLength);
}

Result<> Write(const QString& text)
{
    QString lines = text.left(MaxLength);
    // First down to bare line feeds, then up to pairs: replacing in one step would turn an
    // existing \r\n into \r\r\n. The cut comes earlier, so the carriage returns added here do not
    // count towards MaxLength.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return SafeWrite::Replace(Path(), TextAppend::Bom + lines.toUtf8() + "\r\n");
}

QString RetentionText(int months)
{
    if (months <= 0)
        return QStringLiteral("per il tempo necessario alle finalità indicate");
    return QStringLiteral("per ") + Settings::MonthsText(months);
}

QString Filled(const QString& text, const Settings::Values& settings)
{
    const auto orBlank = [](const QString& value) {
        // An empty setting shows as a row of underscores, so the sentence around it does not close
        // up as if nothing were missing.
        return value.isEmpty() ? QStringLiteral("________________") : value;
    };
    QString filled = text;
    filled.replace(QStringLiteral("{Sede}"), orBlank(settings.sede));
    filled.replace(QStringLiteral("{Titolare}"), orBlank(settings.titolare));
    filled.replace(QStringLiteral("{Contatto}"), orBlank(settings.contatto));
    filled.replace(QStringLiteral("{Conservazione}"), RetentionText(settings.conservazioneMesi));
    return filled;
}

} // namespace Notice
