#pragma once

#include "platform/Result.h"

#include <QList>
#include <QMessageBox>
#include <QString>

// The program's three message boxes. Tests switch on the interception: boxes
// are then recorded and answered at once instead of being shown.
class MsgBox
{
public:
    enum class Kind { Plain, Warning, Confirmation };
    struct Shown
    {
        Kind kind;
        QString text;
        // A confirmation whose default button is No.
        bool noByDefault = false;
    };

    // No icon, one OK button.
    static void Show(const QString& text);
    // The reason of a failure whose words are the user's (a report's); nothing
    // for a success.
    static void ShowFailure(const Result<>& result);
    // Warning icon, OK and Cancel; the answer is of no use to any caller.
    static void Warning(const QString& text);
    // Question icon, Yes and No; true for Yes. Enter presses Yes, or No for
    // what cannot be undone.
    enum class Preset { Yes, No };
    static bool Confirm(const QString& text, Preset preset = Preset::Yes);

    static void interceptForTests(bool on);
    // The answer given to the next intercepted confirmation box (No when none is set).
    static void setNextAnswerForTests(QMessageBox::StandardButton answer);
    static QList<Shown> takeShownForTests();
};
