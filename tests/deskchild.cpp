// A desk of a shared register with today's register open, driven through
// its standard input, so that a test can run several desks, each in its own
// folder and process, kill one, or run one under Wine.
//   deskchild FOLDER DESK SERVER PORT CERTIFICATES [CLOCK_MINUTES]
// CERTIFICATES holds Postazione.crt, Postazione.key and Autorita.crt;
// CLOCK_MINUTES puts the desk's clock that far from the machine's. One
// command a line, its fields separated by tabs:
//   add ENTRY VISITOR PASS     exit VISITOR TIME      delete VISITOR
//   edit VISITOR FIELD VALUE   (FIELD: entry, visitor, pass, note)
//   save                       lines                  status
//   count                      (the number of lines)
// Each answer ends with a line "done". It says "ready" once started,
// "clock TEXT" when the server's clock differs, "received" when another
// desk's changes reached the register.
#include "core/io/Clock.h"
#include "core/io/ProgramFolder.h"
#include "core/privacy/Settings.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "core/shared/SharedDay.h"
#include "core/shared/SharedDesk.h"
#include "network/DeskLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int rowOf(const TodayRegister& lines, const QString& visitor)
{
    for (int row = 0; row < lines.lines().size(); ++row)
        if (VisitLine::Split(lines.lines()[row]).visitor == visitor)
            return row;
    return -1;
}

void run(TodayRegister& lines, SharedDesk& desk, const QString& command)
{
    const QStringList f = command.split(QLatin1Char('\t'));
    const QString& what = f.value(0);
    bool ok = true;
    if (what == QLatin1String("add") && f.size() == 4) {
        ok = lines.Add(VisitLine::Compose({f[1], f[2], f[3], {}, {}})).ok();
    } else if (what == QLatin1String("save")) {
        ok = lines.Save().ok();
    } else if (what == QLatin1String("lines")) {
        for (const QString& line : lines.lines())
            say(QStringLiteral("line\t") + line);
    } else if (what == QLatin1String("count")) {
        say(QStringLiteral("count\t%1").arg(lines.lines().size()));
    } else if (what == QLatin1String("status")) {
        say(QStringLiteral("status\t%1\t%2\t%3")
                .arg(desk.online() ? 1 : 0)
                .arg(desk.UnsentCount())
                .arg(desk.StatusText()));
    } else {
        const int row = rowOf(lines, f.value(1));
        if (row < 0) {
            ok = false;
        } else if (what == QLatin1String("delete")) {
            ok = lines.Remove(row).ok();
        } else {
            VisitFields fields = VisitLine::Split(lines.lines()[row]);
            if (what == QLatin1String("exit") && f.size() == 3)
                fields.exitTime = f[2];
            else if (what == QLatin1String("edit") && f.size() == 4 && f[2] == u"entry")
                fields.entryTime = f[3];
            else if (what == QLatin1String("edit") && f.size() == 4 && f[2] == u"visitor")
                fields.visitor = f[3];
            else if (what == QLatin1String("edit") && f.size() == 4 && f[2] == u"pass")
                fields.pass = f[3];
            else if (what == QLatin1String("edit") && f.size() == 4 && f[2] == u"note")
                fields.note = f[3];
            else
                ok = false;
            if (ok)
                ok = lines.SetLine(row, VisitLine::Compose(fields)).ok();
        }
    }
    say(ok ? QStringLiteral("done") : QStringLiteral("failed\t") + command);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        say(QStringLiteral(
            "usage: deskchild FOLDER DESK SERVER PORT CERTIFICATES [CLOCK_MINUTES]"));
        return 2;
    }
    ProgramFolder::setPathForTests(args[1]);
    if (args.size() > 6) {
        const qint64 minutes = args[6].toLongLong();
        Clock::setSourceForTests(
            [minutes] { return QDateTime::currentDateTime().addSecs(minutes * 60); });
    }
    const QDir certificates(args[5]);
    Settings::Sharing settings;
    settings.active = true;
    settings.desk = args[2];
    settings.server = args[3];
    settings.port = args[4].toInt();
    settings.certificate = certificates.filePath(QStringLiteral("Postazione.crt"));
    settings.key = certificates.filePath(QStringLiteral("Postazione.key"));
    settings.authority = certificates.filePath(QStringLiteral("Autorita.crt"));

    SharedDesk desk(settings.desk);
    if (const Result<> started = desk.Start(); !started) {
        say(QStringLiteral("failed\t") + started.reason());
        return 1;
    }
    TodayRegister lines;
    (void)lines.Load(VisitLine::DayFilePath(Clock::today()));
    QObject::connect(desk.Day(Clock::today()), &LineShare::received, &app,
                     [] { say(QStringLiteral("received")); });
    DeskLink link(desk, settings);
    QObject::connect(&link, &DeskLink::clockDiffers, &app,
                     [](const QString& text) { say(QStringLiteral("clock\t") + text); });

    // Standard input is read on a thread of its own, which works under Wine
    // too; each command runs on the main thread.
    QThread* reader = QThread::create([&app, &lines, &desk] {
        std::string line;
        while (std::getline(std::cin, line)) {
            QString command = QString::fromStdString(line).trimmed();
            if (command == QLatin1String("quit"))
                break;
            QMetaObject::invokeMethod(&app,
                                      [&lines, &desk, command] { run(lines, desk, command); });
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit);
    });
    reader->start();
    say(QStringLiteral("ready"));
    const int code = app.exec();
    reader->wait();
    delete reader;
    return code;
}
