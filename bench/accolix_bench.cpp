// Measures the program at a conference's scale, each figure against a floor
// measured on the same machine in the same run, and says whether it meets
// its target:
//   QT_QPA_PLATFORM=offscreen build/bench/accolix_bench
#include "DeskProcess.h"
#include "RegisterFixture.h"
#include "ServerFixture.h"

#include "core/archive/ArchiveSearch.h"
#include "core/io/Clock.h"
#include "core/io/SafeWrite.h"
#include "core/register/DayFile.h"
#include "core/register/ListSearch.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "core/shared/SharedDesk.h"
#include "core/statistics/StatisticsScan.h"
#include "core/text/AnsiCodec.h"
#include "network/PqConnection.h"
#include "report/DaySummary.h"
#include "report/Report.h"
#include "report/StatisticsCharts.h"
#include "widgets/ListSearchCommand.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int Lines = 100000;
constexpr int Runs = 7;
// A start is short and the load of the machine moves it: more turns.
constexpr int StartRuns = 101;

double timedMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double medianMs(const std::function<void()>& run, int runs = Runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timedMs(run));
    return median(times);
}

// A figure and its floor, their runs taking turns so that a busy moment of
// the machine weighs on both; the median of each. What comes between two runs
// of ours is not timed.
std::pair<double, double> byTurns(const std::function<void()>& ours,
                                  const std::function<void()>& floor,
                                  const std::function<void()>& between = {})
{
    std::vector<double> oursTimes, floorTimes;
    for (int i = 0; i < Runs; ++i) {
        oursTimes.push_back(timedMs(ours));
        if (between)
            between();
        floorTimes.push_back(timedMs(floor));
    }
    return {median(oursTimes), median(floorTimes)};
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QStringList visitLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(VisitLine::Compose({QStringLiteral("09:05"),
                                         QStringLiteral("Visitatore Numero %1").arg(i),
                                         QString::number(i), QStringLiteral("10:30"),
                                         QStringLiteral("Ditta Bianchi, sala %1").arg(i % 40)}));
    return lines;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

int verdicts[2];

// A figure against its floor; within the allowed ratio is "ok".
void row(const char* what, double ours, double floor, double allowed, const char* target)
{
    const bool ok = ours <= floor * allowed;
    ++verdicts[ok ? 0 : 1];
    std::printf("%-46s %10.2f ms %10.2f ms %7.2fx  %-22s %s\n", what, ours, floor, ours / floor,
                target, ok ? "ok" : "over");
}

// A figure against its floor and a plain limit of time: both must hold.
void rowAndLimit(const char* what, double ours, double floor, double allowed, double limitMs,
                 const char* target)
{
    const bool ok = ours <= floor * allowed && ours <= limitMs;
    ++verdicts[ok ? 0 : 1];
    std::printf("%-46s %10.2f ms %10.2f ms %7.2fx  %-22s %s\n", what, ours, floor, ours / floor,
                target, ok ? "ok" : "over");
}

// A figure against a plain limit of time.
void limit(const char* what, double ours, double floor, double limitMs, const char* target)
{
    const bool ok = ours <= limitMs;
    ++verdicts[ok ? 0 : 1];
    std::printf("%-46s %10.2f ms %10.2f ms %7.2fx  %-22s %s\n", what, ours, floor, ours / floor,
                target, ok ? "ok" : "over");
}

// The floor of one change: a record of a visit line's size appended to a
// file and synced to the disk.
double appendFloor(const QString& path)
{
    const QByteArray record(130, 'x');
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const double ms = medianMs(
        [&] {
            if (::write(fd, record.constData(), size_t(record.size())) < 0 || ::fdatasync(fd) != 0)
                std::printf("(the append floor failed)\n");
        },
        15);
    ::close(fd);
    return ms;
}

// One entry, one exit and one deletion as the register makes them, each with
// its recovery record on the disk; the median of several of each.
double oneChange(Register& reg)
{
    const QString line =
        VisitLine::Compose({QStringLiteral("11:00"), QStringLiteral("Nuovo Arrivo"),
                            QStringLiteral("77"), QString(), QString()});
    TodayRegister& today = reg.frm->Register();
    const auto last = [&] { return int(today.lines().size()) - 1; };
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        for (const auto& change : std::initializer_list<std::function<Result<>()>>{
                 [&] { return today.Add(line); },
                 [&] { return today.SetLine(last(), line + QStringLiteral("10:30")); },
                 [&] { return today.Remove(last()); }}) {
            QElapsedTimer timer;
            timer.start();
            if (!change())
                std::printf("(a change was not recorded)\n");
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A program started as a process, until its first window has painted once
// (the preloaded probe says so and ends it); nothing when it did not.
std::optional<double> startedMs(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromUtf8(ACCOLIX_FIRSTPAINT));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QByteArray said;
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    while (!said.contains("painted\n") && process.waitForReadyRead(20000))
        said += process.readAllStandardOutput();
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(20000);
    if (!said.contains("painted\n"))
        return std::nullopt;
    return ms;
}

// A program as it is shipped: without its debug information, which the
// package strips; the build's copy maps the same code from a file thirty
// times its size. A plain copy where strip is missing.
bool shipped(const QString& from, const QString& to)
{
    if (QProcess::execute(QStringLiteral("strip"), {QStringLiteral("--strip-unneeded"),
                                                    QStringLiteral("-o"), to, from}) == 0)
        return true;
    std::printf("(strip did not run: %s started as built)\n",
                qPrintable(QFileInfo(from).fileName()));
    return QFile::copy(from, to);
}

// A program folder of its own, as a desk's after a year: the program, its
// fonts, the guide and the password store, linked or copied from the build's,
// and a register for each day of the year before.
bool programFolder(const QString& folder)
{
    const QString built = QFileInfo(QString::fromUtf8(ACCOLIX_PROGRAM)).absolutePath();
    const auto place = [](const QString& from, const QString& to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
                   0 ||
               QFile::copy(from, to);
    };
    QDir(folder).mkdir(QStringLiteral("fonts"));
    const QString program = QFileInfo(QString::fromUtf8(ACCOLIX_PROGRAM)).fileName();
    for (const QString& name : QDir(built).entryList(QDir::Files))
        if (!name.startsWith(QStringLiteral("Registro_")) &&
            !name.endsWith(QStringLiteral(".lock")) &&
            !(name == program ? shipped : place)(built + u'/' + name, folder + u'/' + name))
            return false;
    for (const QString& name : QDir(built + QStringLiteral("/fonts")).entryList(QDir::Files))
        if (!place(built + QStringLiteral("/fonts/") + name,
                   folder + QStringLiteral("/fonts/") + name))
            return false;
    const QDate today = QDate::currentDate();
    for (QDate day = today.addDays(-365); day < today; day = day.addDays(1)) {
        QFile file(folder +
                   day.toString(QStringLiteral("'/Registro_Visite_del_'dd_MM_yyyy'.acx'")));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(VisitLine::Compose({QStringLiteral("09:05"), QStringLiteral("Mario Rossi"),
                                           QStringLiteral("7"), QStringLiteral("10:30"),
                                           QStringLiteral("Ditta Bianchi")})
                           .toLatin1() +
                       "\r\n") < 0)
            return false;
    }
    return true;
}

// The shared register's figures: desks as programs of their own against a
// real PostgreSQL 15 server that the benchmark starts and stops.

// A plain libpq connection as a desk makes one: TLS that checks the server's
// certificate and name, the desk's certificate in place of a password.
PGconn* plainConnection(const Settings::Sharing& sharing)
{
    const QByteArray host = sharing.server.toUtf8();
    const QByteArray port = QByteArray::number(sharing.port);
    const QByteArray database = sharing.database.toUtf8();
    const QByteArray user = sharing.desk.toUtf8();
    const QByteArray certificate = QFile::encodeName(sharing.certificate);
    const QByteArray key = QFile::encodeName(sharing.key);
    const QByteArray authority = QFile::encodeName(sharing.authority);
    const char* keywords[] = {"host",    "port",   "dbname",      "user",       "sslmode",
                              "sslcert", "sslkey", "sslrootcert", "gssencmode", nullptr};
    const char* values[] = {host.constData(), port.constData(),      database.constData(),
                            user.constData(), "verify-full",         certificate.constData(),
                            key.constData(),  authority.constData(), "disable",
                            nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::printf("(a plain connection failed: %s)\n", PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    return conn;
}

bool plainStatement(PGconn* conn, const char* sql)
{
    PGresult* result = PQexec(conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// A bare notice, from one plain connection's statement to another's reading
// of it.
double bareNotifyMs(PGconn* notifier, PGconn* listener)
{
    QElapsedTimer timer;
    timer.start();
    if (!plainStatement(notifier, "NOTIFY accolix_bench"))
        std::printf("(the bare notice failed)\n");
    for (;;) {
        if (!PQconsumeInput(listener))
            return -1;
        if (PGnotify* notice = PQnotifies(listener)) {
            PQfreemem(notice);
            return timer.nsecsElapsed() / 1e6;
        }
        pollfd ready{PQsocket(listener), POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0)
            return -1;
    }
}

double percentile(std::vector<double> times, double part)
{
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, size_t(times.size() * part))];
}

QString visitCommand(int number, const QString& who)
{
    return QStringLiteral("add\t%1:%2\t%3 %4\t%4")
        .arg(8 + number / 60 % 12, 2, 10, QLatin1Char('0'))
        .arg(number % 60, 2, 10, QLatin1Char('0'))
        .arg(who)
        .arg(number);
}

int lineCount(DeskProcess& desk)
{
    const QStringList answer = desk.Ask(QStringLiteral("count")).value_or(QStringList());
    return answer.isEmpty() ? -1 : answer.first().section(QLatin1Char('\t'), 1).toInt();
}

void sharedRegisterRows()
{
    if (const QString why = ServerFixture::Unavailable(); !why.isEmpty()) {
        std::printf("(the shared register's figures are skipped: %s)\n", qPrintable(why));
        return;
    }
    ServerFixture server;
    if (!server.Start()) {
        std::printf("(the shared register's figures are skipped: the server did not start)\n");
        return;
    }
    const QStringList names{QStringLiteral("nord"), QStringLiteral("sud"), QStringLiteral("est"),
                            QStringLiteral("ovest")};
    for (const QString& name : names)
        if (!server.AddDesk(name)) {
            std::printf("(the shared register's figures are skipped: a desk was not added)\n");
            server.Stop();
            return;
        }
    int round = 0;
    // Each figure a register of its own: the server forgets the day, and the
    // desks start in new folders.
    const auto fresh = [&] {
        ++round;
        if (!server.Query(QStringLiteral("TRUNCATE accolix.change, accolix.removed_day")).isEmpty())
            std::printf("(the server did not forget the day before)\n");
    };
    const auto open = [&](const QString& name) {
        auto desk = std::make_unique<DeskProcess>(
            name, server.folder(QStringLiteral("round%1/%2").arg(round).arg(name)));
        if (!desk->Start(QStringLiteral("localhost"), server.port(), server.folder(name)))
            return std::unique_ptr<DeskProcess>();
        return desk;
    };

    PGconn* notifier = plainConnection(server.Desk(names[0]));
    PGconn* listener = plainConnection(server.Desk(names[1]));
    if (!notifier || !listener || !plainStatement(listener, "LISTEN accolix_bench")) {
        std::printf("(the shared register's figures are skipped: no plain connection)\n");
        PQfinish(notifier);
        PQfinish(listener);
        server.Stop();
        return;
    }
    std::vector<double> bare;
    const auto bareOnce = [&] { bare.push_back(bareNotifyMs(notifier, listener)); };
    const double roundTrip = medianMs([&] { plainStatement(notifier, "SELECT 1"); }, 51);

    // One change made at a desk until another desk's register has it,
    // against a bare notice between two plain connections; they take turns.
    {
        fresh();
        std::unique_ptr<DeskProcess> a = open(names[0]);
        std::unique_ptr<DeskProcess> b = open(names[1]);
        std::vector<double> visible;
        for (int i = 0; a && b && i < 200; ++i) {
            b->ForgetNews();
            QElapsedTimer timer;
            timer.start();
            if (!a->Ask(visitCommand(i, QStringLiteral("Visitatore")))) {
                std::printf("(a change was not made)\n");
                break;
            }
            // A notice may come of a change before: the change is there when
            // the register has its line.
            double ms = -1;
            while (ms < 0 && !b->WaitFor(QStringLiteral("received")).isNull()) {
                const double at = timer.nsecsElapsed() / 1e6;
                if (lineCount(*b) == i + 1)
                    ms = at;
            }
            if (ms < 0) {
                std::printf("(a change did not reach the other desk)\n");
                break;
            }
            visible.push_back(ms);
            bareOnce();
        }
        if (visible.size() == 200 && *std::min_element(bare.begin(), bare.end()) >= 0) {
            std::printf("%-46s %10.2f ms (the floor's round trip of a SELECT 1)\n",
                        "a statement through the loopback", roundTrip);
            limit("a change visible at another desk, median", median(visible), median(bare), 100,
                  "under 100 ms");
            limit("a change visible at another desk, 99th pct.", percentile(visible, 0.99),
                  percentile(bare, 0.99), 1000, "under 1 s");
        } else {
            ++verdicts[1];
        }
    }

    // A conference hour at four desks at once: each makes its changes as fast
    // as it can, until every desk holds the same register and has sent all.
    {
        fresh();
        std::vector<std::unique_ptr<DeskProcess>> desks;
        for (const QString& name : names)
            desks.push_back(open(name));
        const bool opened =
            std::all_of(desks.begin(), desks.end(), [](const auto& desk) { return bool(desk); });
        constexpr int Each = 150;
        bool made = opened;
        for (int i = 0; made && i < Each; ++i)
            for (size_t d = 0; d < desks.size(); ++d)
                desks[d]->Write(visitCommand(i, QStringLiteral("Congressista %1-").arg(d)));
        for (int i = 0; made && i < Each; ++i)
            for (const auto& desk : desks)
                made = made && desk->Answer().has_value();
        QElapsedTimer timer;
        timer.start();
        const QDeadlineTimer patience(DeskProcess::Patience);
        bool converged = false;
        while (made && !converged && !patience.hasExpired()) {
            converged = true;
            for (const auto& desk : desks) {
                const QStringList status = desk->Status();
                converged = converged && status.value(0) == u"1" && status.value(1) == u"0" &&
                            lineCount(*desk) == Each * int(desks.size());
            }
            if (converged) {
                const QStringList first = desks.front()->Lines();
                for (const auto& desk : desks)
                    converged = converged && desk->Lines() == first;
            }
            if (!converged)
                QTest::qWait(10);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (converged)
            limit("four desks at once, all the same after the last", ms, median(bare), 2000,
                  "within 2 s");
        else {
            std::printf("(four desks did not come to the same register)\n");
            ++verdicts[1];
        }
    }

    // A desk back after 10,000 changes made by another meanwhile, stored on
    // the server as that desk sends them, against reading them through a
    // plain connection.
    {
        fresh();
        constexpr int Changes = 10000;
        std::unique_ptr<DeskProcess> c = open(names[2]);
        bool ready = c && c->Ask(visitCommand(0, QStringLiteral("Primo Ospite")));
        const QDeadlineTimer patience(DeskProcess::Patience);
        while (ready && c->Status().value(1) != u"0" && !patience.hasExpired())
            QTest::qWait(10);
        ready = ready && c->Quit();
        PqConnection other;
        ready = ready && !other.Connect(server.Desk(names[0]));
        QList<SharedDesk::Dated> changes;
        const QDate today = QDate::currentDate();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 1; i <= Changes; ++i) {
            Change change;
            change.desk = names[0];
            change.sequence = i;
            change.visitDesk = names[0];
            change.visitSequence = i;
            change.kind = Change::Kind::Entry;
            change.value = VisitLine::Compose({QStringLiteral("%1:%2")
                                                   .arg(8 + i / 60 % 12, 2, 10, QLatin1Char('0'))
                                                   .arg(i % 60, 2, 10, QLatin1Char('0')),
                                               QStringLiteral("Congressista %1").arg(i),
                                               QString::number(i),
                                               {},
                                               {}});
            change.clock = {now, quint32(i)};
            changes.append({today, change});
        }
        ready = ready && !other.SendAll(changes, {});
        other.Close();
        const auto readAllChanges = [&] {
            PGresult* result = PQexec(
                notifier, "SELECT position, desk, sequence, day, visit_desk, visit_sequence, kind, "
                          "coalesce(field, ''), value, wall_ms, counter FROM accolix.change "
                          "WHERE position > 0 ORDER BY position");
            if (PQntuples(result) != Changes + 1)
                std::printf("(the plain reading found %d changes)\n", PQntuples(result));
            PQclear(result);
        };
        const double readFloor = medianMs(readAllChanges);

        QElapsedTimer timer;
        timer.start();
        ready =
            ready && c->Start(QStringLiteral("localhost"), server.port(), server.folder(names[2]));
        int count = 0;
        while (ready && count != Changes + 1 && !patience.hasExpired()) {
            count = lineCount(*c);
            if (count != Changes + 1)
                QTest::qWait(10);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (ready && count == Changes + 1)
            limit("a desk back after 10,000 changes by another", ms, readFloor, 3000, "within 3 s");
        else {
            std::printf("(the desk that came back did not catch up: %d lines)\n", count);
            ++verdicts[1];
        }
    }

    PQfinish(notifier);
    PQfinish(listener);
    if (!server.Stop())
        std::printf("(the server did not stop)\n");
}

// One entry in a register of lines lines, as the register records it:
// with sharing off, in its recovery journal; with it on, in the day's side
// file, the desk offline. The median of many.
std::vector<double> addTimes(const QStringList& lines, bool sharing, int adds)
{
    TestEnvironment folder;
    // On the system's clock, as a desk runs: the tests' fixed time is a
    // local time, read again at every change.
    Clock::setSourceForTests({});
    const QString path = VisitLine::DayFilePath(Clock::today());
    std::vector<double> times;
    if (!DayFile::Write(path, lines))
        return times;
    std::optional<SharedDesk> desk;
    if (sharing) {
        desk.emplace(QStringLiteral("nord"));
        if (!desk->Start()) {
            std::printf("(the shared desk did not start)\n");
            return times;
        }
    }
    TodayRegister today;
    today.Load(path);
    if (today.shared() != sharing)
        std::printf("(the register is not as shared as it should be)\n");
    for (int i = 0; i < adds; ++i) {
        const QString line =
            VisitLine::Compose({QStringLiteral("11:00"), QStringLiteral("Nuovo Arrivo %1").arg(i),
                                QString::number(i), QString(), QString()});
        QElapsedTimer timer;
        timer.start();
        if (!today.Add(line))
            std::printf("(a change was not recorded)\n");
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const QStringList lines = visitLines(Lines);
    const QString path = env.file(QStringLiteral("Registro_Visite_del_05_03_2024.acx"));
    if (!DayFile::Write(path, lines))
        return 1;
    const qint64 fileSize = QFileInfo(path).size();

    std::printf("%d visit lines, day file of %.1f MB; median of %d runs\n\n", Lines, fileSize / 1e6,
                Runs);
    std::printf("%-46s %13s %13s %8s  %-22s %s\n", "figure", "Accolix", "floor", "ratio", "target",
                "");

    // Start-up: the program, from its start as a process to its login window
    // painted once, against the smallest Qt Widgets program started the same
    // way; the two take turns.
    {
        QTemporaryDir folder;
        QTemporaryDir floorFolder;
        const QString program =
            folder.path() + u'/' + QFileInfo(QString::fromUtf8(ACCOLIX_PROGRAM)).fileName();
        const QString smallest =
            floorFolder.path() + u'/' + QFileInfo(QString::fromUtf8(ACCOLIX_MINIMAL)).fileName();
        if (!folder.isValid() || !floorFolder.isValid() || !programFolder(folder.path()) ||
            !shipped(QString::fromUtf8(ACCOLIX_MINIMAL), smallest))
            return 1;
        std::vector<double> ours, floor;
        for (int i = 0; i < StartRuns; ++i) {
            const std::optional<double> started = startedMs(program);
            const std::optional<double> minimal = startedMs(smallest);
            if (!started || !minimal) {
                std::printf("(a program started by the benchmark did not paint its window)\n");
                return 1;
            }
            ours.push_back(*started);
            floor.push_back(*minimal);
        }
        row("start-up to the login window painted", median(ours), median(floor), 1.1,
            "at most 1.1x");
    }

    // Memory first, before any other run leaves freed memory behind.
    Register reg(env);
    QCoreApplication::processEvents();
    const long before = residentKb();
    reg.open();
    QCoreApplication::processEvents();
    const long shown = residentKb();
    reg.click("cmdApplica");

    // Loading and showing today's register, against reading the file,
    // decoding its code page by table and splitting it into strings.
    // From the click on the start menu to the register shown; closing it
    // between runs, as the operator does, is not part of it.
    char16_t table[256];
    for (int b = 0; b < 256; ++b)
        table[b] = AnsiCodec::charOf(static_cast<unsigned char>(b));
    const auto splitFloor = [&] {
        const QByteArray bytes = readAll(path);
        QStringList split;
        split.reserve(Lines);
        const char* data = bytes.constData();
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (data[i] != '\n')
                continue;
            const qsizetype end = i > start && data[i - 1] == '\r' ? i - 1 : i;
            QString line(end - start, Qt::Uninitialized);
            char16_t* out = reinterpret_cast<char16_t*>(line.data());
            for (qsizetype k = start; k < end; ++k)
                *out++ = table[static_cast<unsigned char>(data[k])];
            split.append(std::move(line));
            start = i + 1;
        }
    };
    const auto [load, loadFloor] = byTurns(
        [&] {
            reg.open();
            QCoreApplication::processEvents();
        },
        splitFloor,
        [&] {
            reg.click("cmdApplica");
            QCoreApplication::processEvents();
        });
    row("load and show 100,000 lines", load, loadFloor, 2.0, "at most 2x");

    reg.open();
    QCoreApplication::processEvents();

    // One press of "Trova" that has to go through every line, against a scan
    // of the file's bytes that folds A to Z.
    const QString wanted = QStringLiteral("visitatore numero 99999 ");
    ListSearch search;
    const QByteArray raw = readAll(path);
    const QByteArray needle = wanted.toLatin1();
    qsizetype foundAt = -1;
    const auto press = [&] {
        search = ListSearch();
        ListSearchCommand::Press(search, reg.list, wanted);
    };
    const auto [find, findFloor] = byTurns(press, [&] {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 0x20) : c; };
        const char* hay = raw.constData();
        const qsizetype last = raw.size() - needle.size();
        foundAt = -1;
        for (qsizetype i = 0; i <= last && foundAt < 0; ++i) {
            if (fold(hay[i]) != needle[0])
                continue;
            qsizetype k = 1;
            while (k < needle.size() && fold(hay[i + k]) == needle[k])
                ++k;
            if (k == needle.size())
                foundAt = i;
        }
    });
    if (foundAt < 0 || reg.list->itemIndex() != Lines - 1)
        std::printf("(search and floor disagree: %lld, %d)\n", qlonglong(foundAt),
                    reg.list->itemIndex());
    row("one search press over 100,000 lines", find, findFloor, 1.5, "at most 1.5x");

    // Saving: a durable replacement against encoding, one write and its sync.
    const QStringList& items = reg.list->items();
    const QString savePath = env.file(QStringLiteral("save.acx"));
    const auto [save, saveFloor] = byTurns(
        [&] {
            if (!DayFile::Write(savePath, items))
                std::printf("(the save failed)\n");
        },
        [&] {
            qsizetype size = 0;
            for (const QString& line : items)
                size += line.size() + 2;
            QByteArray bytes(size, Qt::Uninitialized);
            char* out = bytes.data();
            for (const QString& line : items) {
                for (const QChar c : line)
                    *out++ = char(c.unicode());
                *out++ = '\r';
                *out++ = '\n';
            }
            const int fd =
                ::open(QFile::encodeName(env.file(QStringLiteral("floor.acx"))).constData(),
                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (::write(fd, bytes.constData(), size_t(bytes.size())) < 0 || ::fdatasync(fd) != 0)
                std::printf("(the save floor failed)\n");
            ::close(fd);
        });
    row("save 100,000 lines", save, saveFloor, 1.2, "at most 1.2x");

    // One change with its recovery record, at 100,000 lines and at 100.
    const double append = appendFloor(env.file(QStringLiteral("append.floor")));
    const double changeLarge = oneChange(reg);
    limit("one change at 100,000 lines, synced", changeLarge, append, 5.0, "at most 5 ms");
    reg.click("cmdApplica");

    TestEnvironment small;
    if (!DayFile::Write(small.file(QStringLiteral("Registro_Visite_del_05_03_2024.acx")),
                        lines.mid(0, 100)))
        return 1;
    Register smallReg(small);
    smallReg.open();
    const double changeSmall = oneChange(smallReg);
    smallReg.click("cmdApplica");
    row("one change at 100,000 lines against at 100", changeLarge, changeSmall, 2.0, "at most 2x");

    // One entry in a register of 1,000 lines with sharing on, the desk
    // offline, against sharing off; the two take turns.
    {
        std::vector<double> on, off;
        for (int i = 0; i < 3; ++i) {
            for (const double ms : addTimes(lines.mid(0, 1000), false, 50))
                off.push_back(ms);
            for (const double ms : addTimes(lines.mid(0, 1000), true, 50))
                on.push_back(ms);
        }
        if (on.empty() || off.empty())
            return 1;
        row("one change with sharing on against off", median(on), median(off), 1.2, "at most 1.2x");
    }

    // A conference hour: 1,000 entries, then 1,000 exits, through the
    // windows, into a register of 100,000 lines.
    {
        TestEnvironment conference;
        if (!DayFile::Write(conference.file(QStringLiteral("Registro_Visite_del_05_03_2024.acx")),
                            lines))
            return 1;
        Register hall(conference);
        hall.open();
        double total = 0, worst = 0;
        const auto timed = [&](const std::function<void()>& step) {
            QElapsedTimer timer;
            timer.start();
            step();
            const double ms = timer.nsecsElapsed() / 1e6;
            total += ms;
            worst = qMax(worst, ms);
        };
        for (int i = 0; i < 1000; ++i) {
            OnModal([i](QDialog* d) {
                child<QLineEdit>(d, "txtVisitatore")
                    ->setText(QStringLiteral("Congressista %1").arg(i));
                QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
            });
            timed([&] { hall.click("cmdAggiungi"); });
        }
        for (int i = 0; i < 1000; ++i) {
            hall.list->setItemIndex(Lines + i);
            OnModal([](QDialog* d) {
                child<QLineEdit>(d, "txtOraUscita")->setText(QStringLiteral("11:30"));
                QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
            });
            timed([&] { hall.click("cmdModifica"); });
        }
        if (hall.list->count() != Lines + 1000 || !hall.list->item(Lines + 999).contains("11:30"))
            std::printf("(the conference hour did not register every visit)\n");
        std::printf("%-46s %10.0f ms in all, the slowest change %.1f ms (each through its "
                    "window)\n",
                    "a conference hour: 1,000 entries, 1,000 exits", total, worst);
        hall.click("cmdApplica");
    }

    // Preparing and printing the day summary of 10,000 lines.
    Report::TReport* report = DaySummary::CreateTemplate(&app);
    const QStringList tenThousand = lines.mid(0, 10000);
    const double prepare = medianMs([&] {
        Report::MemoView* body = report->FindMemo(QStringLiteral("txtRiepilogo"));
        body->lines = tenThousand;
        body->rect.setHeight(body->lines.size() * 12.822);
        report->FindBand(QStringLiteral("MasterData"))->height = body->rect.height() + 10;
        if (!report->Prepare())
            std::printf("(the report could not be prepared)\n");
    });
    std::printf("%-46s %10.3f ms   (%zu pages)\n", "prepare the report of 10,000 lines", prepare,
                report->pages().size());
    QPdfWriter pdf(env.file(QStringLiteral("report.pdf")));
    pdf.setResolution(1200);
    QElapsedTimer printing;
    printing.start();
    if (!report->Print(pdf))
        std::printf("(the report could not be printed)\n");
    std::printf("%-46s %10.1f ms   (once)\n", "print the report of 10,000 lines to PDF",
                printing.nsecsElapsed() / 1e6);

    // A year of registers searched for a visitor who came on some days, in a
    // program folder of its own that goes with the run.
    TestEnvironment yearFolder;
    const QDate yearStart(2023, 1, 1);
    const QStringList dayLines = lines.mid(0, 1000);
    QStringList yearPaths;
    for (int d = 0; d < 365; ++d) {
        const QDate date = yearStart.addDays(d);
        QStringList day = dayLines;
        if (d % 3 == 0)
            day[(d * 37) % 1000] =
                VisitLine::Compose({QStringLiteral("09:00"), QStringLiteral("Consulente Esterno"),
                                    QStringLiteral("C1"), QString(), QString()});
        yearPaths.append(VisitLine::DayFilePath(date));
        if (!DayFile::Write(yearPaths.last(), day))
            return 1;
    }
    int yearFound = 0;
    const auto [year, yearFloor] = byTurns(
        [&] {
            ArchiveSearch search(QStringLiteral("consulente esterno"), yearStart,
                                 yearStart.addDays(364));
            search.Run();
            yearFound = int(search.rows().size());
        },
        [&] {
            for (const QString& dayPath : yearPaths)
                readAll(dayPath);
        });
    if (yearFound != 122)
        std::printf("(the year's search found %d visits instead of 122)\n", yearFound);
    rowAndLimit("search a year of 1,000-line days", year, yearFloor, 3.0, 1000,
                "under 1 s, at most 3x");

    // The statistics of the same year: every day counted, the period before
    // looked for, and the four charts with their figures drawn at their size
    // on the screen.
    int yearVisits = 0;
    const auto [statistics, statisticsFloor] = byTurns(
        [&] {
            StatisticsScan scan(yearStart, yearStart.addDays(364));
            scan.Run();
            const VisitStatistics::Summary summary = scan.summary();
            yearVisits = summary.visits;
            const QImage charts = StatisticsCharts::Image(summary, QSize(946, 450), 1);
            if (charts.isNull())
                std::printf("(the charts were not drawn)\n");
        },
        [&] {
            for (const QString& dayPath : yearPaths)
                readAll(dayPath);
        });
    if (yearVisits != 365000)
        std::printf("(the year's statistics counted %d visits instead of 365000)\n", yearVisits);
    rowAndLimit("statistics of a year of 1,000-line days", statistics, statisticsFloor, 3.0, 1000,
                "under 1 s, at most 3x");

    sharedRegisterRows();

    const double memory = (shown - before) * 1024.0;
    const bool memoryOk = memory <= 3.0 * fileSize;
    ++verdicts[memoryOk ? 0 : 1];
    std::printf("\n%-46s %10.1f MB for a %.1f MB day file (%.2fx)  at most 3x  %s\n",
                "memory of 100,000 lines shown", memory / 1e6, fileSize / 1e6, memory / fileSize,
                memoryOk ? "ok" : "over");
    std::printf("\n%d ok, %d over\n", verdicts[0], verdicts[1]);
    return 0;
}
