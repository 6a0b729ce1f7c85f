#include "app/Screens.h"
#include "platform/Clock.h"
#include "platform/KeyboardFocus.h"
#include "platform/TForm.h"
#include "platform/Translations.h"
#include "register/Recovery.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    // The program takes no options: Qt is given the program name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Accolix"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/logo.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    Translations::InstallItalian();
    KeyboardFocus::Install();

    Recovery::RestoreOtherDays(Clock::today());
    TScreens screens;
    screens.CreateAll();
    screens.MainForm()->show();
    return app.exec();
}
