// Saves a day file over and over, alternating two contents, until it is
// killed: the parent checks that whatever is left is one of them, whole.
#include "register/DayFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QStringList contents[2];
    for (int i = 0; i < 20000; ++i) {
        contents[0].append(QStringLiteral("Ingresso: 09:05   first %1").arg(i));
        contents[1].append(QStringLiteral("Ingresso: 10:30   second %1 %2").arg(i).arg(i * 7));
    }
    std::puts("ready");
    std::fflush(stdout);
    for (unsigned n = 0;; ++n)
        if (!DayFile::Write(path, contents[n % 2]))
            return 1;
}
