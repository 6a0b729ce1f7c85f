#pragma once

#include "core/text/Result.h"

#include <QObject>
#include <QStringList>

#include <functional>

// A day's lines shared with other desks: each change made here is recorded
// as the desks exchange it, and the lines are what every desk's changes make
// of them. Which share holds a day is told by the layer that shares it.
class LineShare : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The day's lines, and a key for the visit of each, which stays the same
    // while the visit is there.
    virtual const QStringList& Lines() const = 0;
    virtual const QStringList& Keys() const = 0;

    // The lines found in the day file that the shared lines lack, made this
    // desk's own: once, when the day is first shared.
    // The lines of the day file, once, when the day is first shared: those
    // the shared lines lack become this desk's own.
    virtual Result<> Adopt(const QStringList& lines) = 0;
    // Each change is recorded before Lines() shows it; one that cannot be
    // recorded is shown all the same, and its result tells the failure.
    virtual Result<> Added(const QString& line) = 0;
    virtual Result<> Changed(int row, const QString& before, const QString& after) = 0;
    virtual Result<> Removed(int row) = 0;

    // The share of the day file at path; none when the day is not shared.
    static LineShare* For(const QString& dayFilePath);
    static void SetProvider(std::function<LineShare*(const QString&)> provider);

signals:
    // Lines() changed by the changes of other desks.
    void received();
};
