#pragma once

#include <QString>

// The folder of the program's own executable file, with its trailing path
// separator. Every file of the program is this folder followed by a name.
class ProgramFolder
{
public:
    static QString path();

    static void setPathForTests(const QString& folder);
};
