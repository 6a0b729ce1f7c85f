#pragma once

#include <QString>

class QWidget;

// Where a screen can send the operator. The set of screens answers; a screen
// knows no other screen, only this.
class TNavigator
{
public:
    virtual ~TNavigator() = default;

    // Each shows its screen first and then hides the one it comes from.
    virtual void ShowLogin(QWidget* from) = 0;
    virtual void ShowStartMenu(QWidget* from) = 0;
    virtual void ShowChangePassword(QWidget* from) = 0;
    virtual void ShowTodayRegister(QWidget* from) = 0;
    virtual void ShowArchiveDates(QWidget* from) = 0;
    // The archive viewer, on the day found: its date as shown and its file.
    virtual void ShowArchiveDay(QWidget* from, const QString& day, const QString& file) = 0;
};
