#pragma once

#include "widgets/HelpTopic.h"

#include <QString>

class QWidget;

// Where a screen can send the operator. The set of screens answers; a screen
// knows no other screen, only this.
class Navigator
{
public:
    virtual ~Navigator() = default;

    // Each shows its screen first and then hides the one it comes from.
    virtual void ShowLogin(QWidget* from) = 0;
    virtual void ShowStartMenu(QWidget* from) = 0;
    virtual void ShowChangePassword(QWidget* from) = 0;
    virtual void ShowTodayRegister(QWidget* from) = 0;
    virtual void ShowArchiveDates(QWidget* from) = 0;
    // The archive viewer, on the day found: its date as shown and its file.
    virtual void ShowArchiveDay(QWidget* from, const QString& day, const QString& file) = 0;

    // The dialogs that more than one family of windows opens, over `from`.
    virtual void ShowHelp(QWidget* from, const HelpTopic& topic) = 0;
    virtual void ShowSettings(QWidget* from) = 0;
    virtual void ShowStatistics(QWidget* from) = 0;
    // The retention check that follows a login, once a day.
    virtual void CheckRetention(QWidget* from) = 0;
};
