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

    static void setSourceForTests(std::function<QDateTime()> source);
};
