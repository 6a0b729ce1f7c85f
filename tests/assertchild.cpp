// Reads the value of a result that failed, built as a debug build is: with
// its assertions. A build that checks stops here instead of going on with
// whatever the value's room held.
//   assertchild      prints the value read and ends normally, if it can
#include "core/text/Result.h"

#include <cstdio>

int main()
{
    // The assertion's words on the standard error, where a Windows program
    // without a console would send them to a debugger.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::fflush(stderr);
    });
    const Result<int> failed = Failure{QStringLiteral("no value")};
    std::printf("value: %d\n", *failed);
    return 0;
}
