#pragma once

#include <QDate>
#include <QString>

// The days from first to last, both included, whose registers a search or a
// count reads.
struct Period
{
    QDate first;
    QDate last;

    // The day to correct, and what the operator is told of it; Day::None when
    // the period can be read.
    struct Fault
    {
        enum class Day { None, First, Last };
        Day day = Day::None;
        QString warning;
    };
    // A day that does not exist, a first day after the last, or ten years or
    // more, which no register kept that long would fill.
    Fault Check() const;

    static inline const QString NoSuchDay =
        QStringLiteral("Attenzione: la data indicata non esiste.");

    // "dal 01/03/2024 al 05/03/2024", as titles give it.
    QString Title() const;
    // "stem_dal_01_03_2024_al_05_03_2024.extension", as files are offered.
    QString FileName(const QString& stem, const QString& extension) const;
};
