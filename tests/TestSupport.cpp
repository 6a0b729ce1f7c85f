/*
 * Puts test hooks in place of message boxes, system hand-overs, program end and the print dialog,
 * and drives dialogs and fields as a user would. The hooks are set in constructors and cleared in
 * destructors, and some capture the object itself, so two environments must not overlap.
 */
#include "TestSupport.h"

#include "core/io/Clock.h"
#include "core/io/ProgramFolder.h"
#include "report/PrintDialog.h"
#include "widgets/KeyboardFocus.h"
#include "widgets/Navigation.h"
#include "widgets/OpenURL.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

TestEnvironment::TestEnvironment()
{
    // As the program sets itself up at start-up.
    KeyboardFocus::Install();
    MsgBox::interceptForTests(true);
    TMisc::setHandOverForTests([this](const QString& command, const QUrl& url) {
        opened.append(command);
        openedUrls.append(url);
        // Read at the moment of the call, so a test can change systemOpens midway.
        return systemOpens;
    });
    Navigation::setTerminateForTests([this] { ++terminated; });
}

TestEnvironment::~TestEnvironment()
{
    // A dialog that never opened must not be waited for by a later test.
    for (QTimer* poll : qApp->findChildren<QTimer*>(QStringLiteral("onModalPoll")))
        delete poll;
    MsgBox::interceptForTests(false);
    TMisc::setHandOverForTests({});
    Navigation::setTerminateForTests({});
}

void OnModal(std::function<void(QDialog*)> f)
{
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("onModalPoll"));
    // Interval 0 fires on every pass of the event loop, including the one a dialog's exec runs, so
    // OnModal has to be called before the dialog opens.
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, f = std::move(f)] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped first, because f may run the event loop and would otherwise be called again. The
        // timer owns this running lambda, so its deletion is deferred.
        poll->stop();
        poll->deleteLater();
        f(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

PrintAnswer::PrintAnswer(std::function<bool(QPrinter*)> answer)
{
    PrintDialog::setAnswerForTests(std::move(answer));
}

PrintAnswer::~PrintAnswer()
{
    PrintDialog::setAnswerForTests({});
}

PrintToPdf::PrintToPdf(const TestEnvironment& env, const QString& name)
    : pdf(env.savedAs(name)), m_answer([this](QPrinter* printer) {
          // Runs when the dialog is asked for, so confirm may still be changed after construction.
          ++dialogs;
          offeredFile = PrintDialog::OfferedFile(printer->docName());
          orientation = printer->pageLayout().orientation();
          printer->setOutputFormat(QPrinter::PdfFormat);
          printer->setOutputFileName(pdf);
          return confirm;
      })
{}

void TypeText(QWidget* field, const QString& text)
{
    for (QChar c : text) {
        // keyClick takes ASCII characters. For others the key code is the capital's: "è" is sent
        // as key 0xC8 with the text "è".
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}
