#pragma once

#include <QStringList>

// The operator's work at the desk as a fixed sequence: entries, exits,
// deletions and now and then leaving the register, each step decided by the
// list as it stands and the step's number, so that a process that was killed
// can be followed by replaying the steps it acknowledged.
struct VisitStep
{
    enum Kind { Enter, Exit, Delete, Leave };
    Kind kind = Enter;
    int index = -1;
    QString old;
    QString line;
};

inline VisitStep NextStep(const QStringList& list, int round, int number)
{
    VisitStep step;
    if (number % 40 == 0) {
        step.kind = VisitStep::Leave;
        return step;
    }
    const int pick = int((quint64(round) * 7919 + quint64(number) * 104729) % 10);
    const int size = int(list.size());
    if (size > 0 && (pick == 6 || pick == 7)) {
        step.kind = VisitStep::Exit;
        step.index = (number * 31) % size;
        step.old = list[step.index];
        step.line = step.old + QStringLiteral("   Uscita: 10:%1").arg(number % 60);
    } else if (size > 0 && pick == 8) {
        step.kind = VisitStep::Delete;
        step.index = (number * 17) % size;
        step.old = list[step.index];
    } else {
        step.line = QStringLiteral("Ingresso: 09:05   visitor %1.%2").arg(round).arg(number);
    }
    return step;
}

inline void ApplyStep(QStringList& list, const VisitStep& step)
{
    switch (step.kind) {
    case VisitStep::Enter:
        list.append(step.line);
        break;
    case VisitStep::Exit:
        list[step.index] = step.line;
        break;
    case VisitStep::Delete:
        list.removeAt(step.index);
        break;
    case VisitStep::Leave:
        break;
    }
}

// The list after the first `count` steps of a round.
inline QStringList Replay(QStringList list, int round, int count)
{
    for (int n = 1; n <= count; ++n)
        ApplyStep(list, NextStep(list, round, n));
    return list;
}
