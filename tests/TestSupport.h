#pragma once

#include "CoreSupport.h"
#include "widgets/MsgBox.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <functional>

class QDialog;
class QPrinter;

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
    // Whether the system has a program for what is handed to it.
    bool systemOpens = true;
    int terminated = 0;
};

// The print dialog answered by answer instead of shown, for as long as this
// lives, even when a check fails on the way.
class PrintAnswer
{
public:
    explicit PrintAnswer(std::function<bool(QPrinter*)> answer);
    ~PrintAnswer();
    PrintAnswer(const PrintAnswer&) = delete;
    PrintAnswer& operator=(const PrintAnswer&) = delete;
};

// Printing to a PDF in the test's folder: the print dialog confirmed (or
// cancelled, with confirm false) and counted, and what it was handed noted.
struct PrintToPdf
{
    explicit PrintToPdf(const TestEnvironment& env,
                        const QString& name = QStringLiteral("report.pdf"));

    QString pdf;
    int dialogs = 0;
    bool confirm = true;
    // The file the dialog offered, and the orientation set on the printer.
    QString offeredFile;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;

private:
    PrintAnswer m_answer;
};

// Runs f on the next modal dialog as soon as it is shown; a dialog that f
// leaves open is then rejected, so that a failing test never hangs.
void OnModal(std::function<void(QDialog*)> f);

// Typing text into field key by key, accented letters and letters no key of
// the test keyboard has included.
void TypeText(QWidget* field, const QString& text);

template <class T> T* child(const QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}
