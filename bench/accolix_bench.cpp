// Measures the program at a conference's scale, each figure against a floor
// measured on the same machine in the same run:
//   QT_QPA_PLATFORM=offscreen build/bench/accolix_bench
#include "RegisterFixture.h"

#include "archive/ArchiveSearch.h"
#include "platform/AnsiCodec.h"
#include "register/DayFile.h"
#include "register/ListFind.h"
#include "register/ListSearch.h"
#include "register/VisitLine.h"
#include "report/DaySummary.h"
#include "report/Report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Lines = 100000;
constexpr int Runs = 7;

double medianMs(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

void row(const char* what, double ours, double floor, const char* target)
{
    std::printf("%-44s %10.1f ms %10.1f ms %8.2fx   %s\n", what, ours, floor, ours / floor, target);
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
    std::printf("%-44s %13s %13s %9s   %s\n", "figure", "Accolix", "floor", "ratio", "target");

    // Loading and showing today's register.
    const long before = residentKb();
    Register reg(env);
    const double load = medianMs([&] {
        reg.open();
        QCoreApplication::processEvents();
        reg.frm->hide();
        reg.screens.frmAvvio->show();
    });
    const double readFloor = medianMs([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const QString text = QStringDecoder("windows-1252").decode(bytes);
        QStringList split;
        qsizetype start = 0;
        for (qsizetype at; (at = text.indexOf(QLatin1String("\r\n"), start)) >= 0; start = at + 2)
            split.append(text.sliced(start, at - start));
    });
    row("load and show 100,000 lines", load, readFloor, "at most 2x");

    reg.open();
    QCoreApplication::processEvents();
    const long shown = residentKb();

    // One press of "Trova" that has to go through every line.
    const QString wanted = QStringLiteral("visitatore numero 99999 ");
    TListSearch search;
    const double find = medianMs([&] {
        search = TListSearch();
        ListFind::Press(search, reg.list, wanted);
    });
    const QStringList& items = reg.list->items();
    int found = -1;
    const double findFloor = medianMs([&] {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].toLower().contains(wanted)) {
                found = i;
                break;
            }
    });
    if (found != reg.list->itemIndex())
        std::printf("(search and floor disagree: %d, %d)\n", found, reg.list->itemIndex());
    row("one search press over 100,000 lines", find, findFloor, "at most 1.5x");

    // Saving: a durable replacement against one plain write.
    const QString savePath = env.file(QStringLiteral("save.acx"));
    const double save = medianMs([&] { DayFile::Write(savePath, items); });
    const auto plainWrite = [&](bool flushed) {
        QFile file(env.file(QStringLiteral("floor.acx")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QString text = items.join(QStringLiteral("\r\n"));
        text += QStringLiteral("\r\n");
        file.write(QStringEncoder("windows-1252").encode(text));
        if (flushed) {
            file.flush();
            ::fdatasync(file.handle());
        }
    };
    const double saveFloor = medianMs([&] { plainWrite(false); });
    const double saveSyncedFloor = medianMs([&] { plainWrite(true); });
    row("save 100,000 lines", save, saveFloor, "at most 2x");
    row("save 100,000 lines, floor flushed to disk", save, saveSyncedFloor, "(same save)");

    // Preparing the day summary of 10,000 lines.
    Report::TReport* report = DaySummary::CreateTemplate(&app);
    const QStringList tenThousand = items.mid(0, 10000);
    const double prepare = medianMs([&] {
        Report::MemoView* body = report->FindMemo(QStringLiteral("txtRiepilogo"));
        body->lines = tenThousand;
        body->rect.setHeight(body->lines.size() * 12.822);
        report->FindBand(QStringLiteral("MasterData"))->height = body->rect.height() + 10;
        report->Prepare();
    });
    std::printf("%-44s %10.3f ms   (%zu pages)\n", "prepare the report of 10,000 lines", prepare,
                report->pages().size());
    QPdfWriter pdf(env.file(QStringLiteral("report.pdf")));
    pdf.setResolution(1200);
    QElapsedTimer printing;
    printing.start();
    report->Print(pdf);
    std::printf("%-44s %10.1f ms   (once)\n", "print the report of 10,000 lines to PDF",
                printing.nsecsElapsed() / 1e6);

    // A year of registers searched for a visitor who came on some days.
    const QDate yearStart(2023, 1, 1);
    const QStringList dayLines = items.mid(0, 1000);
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
    const double year = medianMs([&] {
        ArchiveSearch search(QStringLiteral("consulente esterno"), yearStart,
                             yearStart.addDays(364));
        search.Run();
        yearFound = int(search.rows().size());
    });
    const double yearFloor = medianMs([&] {
        for (const QString& dayPath : yearPaths) {
            QFile file(dayPath);
            file.open(QIODevice::ReadOnly);
            file.readAll();
        }
    });
    if (yearFound != 122)
        std::printf("(the year's search found %d visits instead of 122)\n", yearFound);
    row("search a year of 1,000-line days", year, yearFloor, "under 1 s");

    std::printf("\n%-44s %10.1f MB for a %.1f MB day file (%.1fx)\n",
                "memory of 100,000 lines shown", (shown - before) / 1024.0, fileSize / 1e6,
                (shown - before) * 1024.0 / fileSize);
    return 0;
}
