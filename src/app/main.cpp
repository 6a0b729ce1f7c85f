#include "app/Screens.h"
#include "app/Startup.h"
#include "archive/DayScan.h"
#include "platform/KeyboardFocus.h"
#include "platform/ProgramFonts.h"
#include "platform/ProgramLock.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/Translations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program takes no options: Qt is given the program name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Accolix"));
    QApplication::setWindowIcon(TImage::Icon(QStringLiteral(":/images/logo.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    Translations::InstallItalian();
    ProgramFonts::Load();
    KeyboardFocus::Install();

    ProgramLock lock;
    if (!Startup::Begin(lock))
        return 0;
    TScreens screens;
    screens.CreateAll();
    screens.MainForm()->show();
    const int code = app.exec();
    // No read of the archive runs on while the windows come apart.
    DayScan::StopAll();
    return code;
}
