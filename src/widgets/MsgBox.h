#pragma once

#include "core/text/Result.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>

// The program's three message boxes. Tests switch on the interception: boxes
// are then recorded and answered at once instead of being shown.
class MsgBox
{
public:
    enum class Kind { Plain, Warning, Confirmation, Choice };
    struct Shown
    {
        Kind kind;
        QString text;
        // A choice's buttons, in order.
        QStringList buttons = {};
        // A confirmation whose Enter means No.
        bool noByDefault = false;
    };

    // No icon, one OK button.
    static void Show(const QString& text);
    // The reason of a failure whose words are the user's (a report's); nothing
    // for a success.
    static void ShowFailure(const Result<>& result);
    // Warning icon, OK and Cancel; the answer is of no use to any caller.
    static void Warning(const QString& text);
    // Question icon, Yes and No; true for Yes. Enter means Yes, or No for a
    // step that cannot be taken back.
    enum class Default { Yes, No };
    static bool Confirm(const QString& text, Default byDefault = Default::Yes);
    // Question icon and buttons of its own; the index of the one pressed. The
    // last button cancels: Enter, Escape and the close button mean it.
    static int Choose(const QString& text, const QStringList& buttons);

    // The box as it is shown, before it is: what the guide draws of it.
    static std::unique_ptr<QMessageBox> Box(Kind kind, const QString& text,
                                            const QStringList& choices = {},
                                            bool noByDefault = false, QWidget* parent = nullptr);

    static void interceptForTests(bool on);
    // The answer given to the next intercepted confirmation box (No when none is set).
    static void setNextAnswerForTests(QMessageBox::StandardButton answer);
    // The button pressed in the next intercepted choice (the last when none is set).
    static void setNextChoiceForTests(int index);
    static QList<Shown> takeShownForTests();
};
