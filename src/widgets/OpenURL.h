#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands a web address, a mail link or a document to the system, which opens
// it with the program registered for it.
class TMisc
{
public:
    // False when the system has no program to take it (on Linux, no
    // xdg-open); what the program then does with it is not examined.
    static bool Open(const QString& sCommand);

    // The address the system receives for a command: a text in double quotes
    // stands for the one path or address inside them.
    static QUrl ToUrl(const QString& sCommand);

    // Tests receive the command and its address instead of the system, and
    // answer whether the system took it.
    static void setHandOverForTests(std::function<bool(const QString&, const QUrl&)> handOver);
};
