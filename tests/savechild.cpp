// Works on a register's files over and over until it is killed, so that the
// parent can check what a kill at any moment leaves.
//   savechild save PATH [STOP]
//                           saves a day file, alternating two contents
//   savechild journal PATH  adds visits one by one to the day's recovery
//                           journal, printing each one's number once it is
//                           on the disk
//   savechild register PATH ROUND [STOP]
//                           works on the day's register as the desk does
//                           (entries, exits, deletions, leaving), printing
//                           each step's number once it is on the disk
// With STOP, the child stops before the STOP-th call that changes a file,
// says "inside CALL SAVE" (the call's kind and the number of the save or step
// under way) and waits there to be killed.
#include "VisitSteps.h"

#include "core/io/FileFault.h"
#include "core/register/DayFile.h"
#include "core/register/TodayRegister.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <cstdio>

namespace {

int underWay = 0;

void stopAt(int stop)
{
    FileFault::Set([stop, calls = 0](FileFault::Call call, const QString&) mutable {
        if (FileFault::Changes(call) && ++calls == stop) {
            static const char* const names[] = {"write",       "sync",   "rename",
                                                "folder-sync", "remove", "truncate"};
            std::printf("inside %s %d\n", names[int(call)], underWay);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(60);
        }
        return 0;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == "register" && (argc == 4 || argc == 5)) {
        if (argc == 5)
            stopAt(QByteArray(argv[4]).toInt());
        const int round = QByteArray(argv[3]).toInt();
        TodayRegister reg;
        reg.Load(path);
        std::puts("ready");
        std::fflush(stdout);
        for (int n = 1;; ++n) {
            underWay = n;
            const VisitStep step = NextStep(reg.lines(), round, n);
            Result<> done;
            switch (step.kind) {
            case VisitStep::Enter:
                done = reg.Add(step.line);
                break;
            case VisitStep::Exit:
                done = reg.SetLine(step.index, step.line);
                break;
            case VisitStep::Delete:
                done = reg.Remove(step.index);
                break;
            case VisitStep::Leave:
                done = reg.Save();
                break;
            }
            if (!done)
                return 1;
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
    }
    if (mode == "journal") {
        TodayRegister reg;
        reg.Load(path);
        std::puts("ready");
        std::fflush(stdout);
        for (int n = int(reg.lines().size());; ++n) {
            if (!reg.Add(QStringLiteral("Ingresso: 09:05   visitor %1").arg(n)))
                return 1;
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
    }
    if (argc == 4)
        stopAt(QByteArray(argv[3]).toInt());
    QStringList contents[2];
    for (int i = 0; i < 20000; ++i) {
        contents[0].append(QStringLiteral("Ingresso: 09:05   first %1").arg(i));
        contents[1].append(QStringLiteral("Ingresso: 10:30   second %1 %2").arg(i).arg(i * 7));
    }
    std::puts("ready");
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        underWay = n;
        if (!DayFile::Write(path, contents[n % 2]))
            return 1;
    }
}
