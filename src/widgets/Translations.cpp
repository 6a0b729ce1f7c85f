/*
 * Installs the Italian texts as two translators, both owned by the application object, which must
 * therefore exist before the call.
 */
#include "widgets/Translations.h"

#include "widgets/ItalianCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

void InstallItalian()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    // The folder beside the program is tried first and Qt's own only if that load fails; with
    // neither, the translator is deleted.
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                         QStringLiteral("_"), besideProgram) ||
        translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                         QStringLiteral("_"), qtDir))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // What Qt's catalogue leaves in English; asked before it.
    static ItalianCatalogue* gaps = nullptr;
    // The static pointer lets only the first call add this one. Qt asks the translator installed
    // last first, hence its place after the catalogue.
    if (!gaps) {
        gaps = new ItalianCatalogue(QCoreApplication::instance());
        QCoreApplication::installTranslator(gaps);
    }
}

} // namespace Translations
