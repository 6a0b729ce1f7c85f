#include "app/Screens.h"
#include "core/archive/DayScan.h"
#include "core/io/AsideThread.h"
#include "core/io/ProgramLock.h"
#include "gui/start/Startup.h"
#include "widgets/KeyboardFocus.h"
#include "widgets/ProgramFonts.h"
#include "widgets/TImage.h"
#include "widgets/Translations.h"

#include <QApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <memory>

#ifdef Q_OS_LINUX
namespace {

// Run by the loader before the libraries the program uses make themselves
// ready, half a millisecond before main: the font configuration, which the
// first window waits for, is read from then on.
void startEarly(int, char**, char**)
{
    ProgramFonts::ConfigAhead::Start();
}
[[gnu::used, gnu::section(".preinit_array")]] void (*earlyStart)(int, char**, char**) = startEarly;

} // namespace
#endif

int main(int argc, char* argv[])
{
    // Already started where the loader ran startEarly.
    ProgramFonts::ConfigAhead::Start();
    // The program takes no options: Qt is given the program name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Accolix"));

    // The lock's file is synced to the disk before it is held: that wait
    // runs beside the loading of the fonts, and nothing is written or
    // restored before its outcome is known.
    ProgramLock lock;
    (void)ProgramLock::Path();
    std::promise<ProgramLock::Result> acquired;
    std::future<ProgramLock::Result> locked = acquired.get_future();
    const std::jthread locking =
        AsideThread::Start([&lock, &acquired] { acquired.set_value(lock.Acquire()); });

    // Qt fills the login window's large shapes (its background, and its
    // picture where that is drawn rather than taken as the build drew it) on
    // its pool of threads; made now, beside the fonts, they are not made in
    // the middle of the first paint, where a busy machine is slow to give
    // them a processor.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // Each holds its thread until all are there, so that none is reused.
    auto arrived = std::make_shared<std::atomic<int>>(0);
    auto allThere = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i)
        pool->start([arrived, allThere, threads] {
            if (++*arrived == threads)
                allThere->release(threads);
            allThere->acquire();
        });

    QApplication::setWindowIcon(TImage::Icon(QStringLiteral(":/images/logo.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    Translations::InstallItalian();
    ProgramFonts::ConfigAhead::Wait();
    ProgramFonts::Load(ProgramFonts::Faces::FirstWindow);
    KeyboardFocus::Install();

    if (!Startup::Begin(locked.get()))
        return 0;
    Screens screens;
    // What the login window does not need waits until it is on the screen.
    screens.Start([] {
        Startup::TidyEarlierRuns();
        ProgramFonts::Load(ProgramFonts::Faces::Rest);
    });
    const int code = app.exec();
    // No read of the archive runs on while the windows come apart.
    DayScan::StopAll();
    return code;
}
