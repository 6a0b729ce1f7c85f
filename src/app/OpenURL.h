#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands a web address, a mail link or a document to the system, which opens
// it with the program registered for it. The outcome is not examined.
class TMisc
{
public:
    static void Open(const QString& sCommand);

    // The address the system receives for a command: a text in double quotes
    // stands for the one path or address inside them.
    static QUrl ToUrl(const QString& sCommand);

    // Tests receive the command and its address instead of the system.
    static void setHandOverForTests(std::function<void(const QString&, const QUrl&)> handOver);
};
