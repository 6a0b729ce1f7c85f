#pragma once

#include "core/shared/Hlc.h"
#include "core/text/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// What a desk that shares its register remembers between runs, in
// "Condivisione.stato" beside the program: no visitor's data, only numbers
// and days.
struct DeskState
{
    // The last sequence number the desk gave a change, as last written; the
    // changes of the days from sentDay on may hold later ones.
    qint64 sequence = 0;
    // Every change of the desk up to this number is on the server; the
    // others are in the days from sentDay on.
    qint64 sent = 0;
    QDate sentDay;
    // The server's place of the last change received.
    qint64 position = 0;
    Hlc clock;
    // Days removed here that the server has not heard of yet.
    QList<QDate> removals;

    bool operator==(const DeskState&) const = default;

    static QString Path();
    // The defaults when there is no file; the reason when it cannot be read.
    static Result<DeskState> Read();
    Result<> Write() const;
};
