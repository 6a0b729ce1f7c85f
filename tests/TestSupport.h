#pragma once

#include "CoreSupport.h"
#include "platform/MsgBox.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <functional>

class QDialog;

// One test's world: a fresh program folder, a fixed clock, message boxes that
// are recorded and answered instead of shown, and the hand-overs to the
// system and the end of the program caught.
class TestEnvironment : public CoreEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QList<MsgBox::Shown> takeBoxes() { return MsgBox::takeShownForTests(); }
    QStringList opened;
    QList<QUrl> openedUrls;
    int terminated = 0;
};

// Runs f on the next modal dialog as soon as it is shown; a dialog that f
// leaves open is then rejected, so that a failing test never hangs.
void OnModal(std::function<void(QDialog*)> f);

template <class T> T* child(const QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}
