#pragma once

#include <QDateTime>
#include <functional>

// The system clock, with a seam that tests set in-process.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }
    // The same moment in milliseconds since the epoch, without the reckoning
    // of the local time, which costs more than a change of the register.
    static qint64 nowMs();

    static void setSourceForTests(std::function<QDateTime()> source);
};
