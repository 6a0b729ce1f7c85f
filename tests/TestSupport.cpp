#include "TestSupport.h"

#include "app/OpenURL.h"
#include "platform/Clock.h"
#include "platform/KeyboardFocus.h"
#include "platform/Navigation.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

TestEnvironment::TestEnvironment()
    : m_dir(QDir::tempPath() + QStringLiteral("/accolix test XXXXXX")),
      m_now(QDate(2024, 3, 5), QTime(9, 5, 30))
{
    // As the program sets itself up at start-up.
    KeyboardFocus::Install();
    ProgramFolder::setPathForTests(m_dir.path());
    Clock::setSourceForTests([this] { return m_now; });
    MsgBox::interceptForTests(true);
    TMisc::setHandOverForTests([this](const QString& command, const QUrl& url) {
        opened.append(command);
        openedUrls.append(url);
    });
    Nav::setTerminateForTests([this] { ++terminated; });
}

TestEnvironment::~TestEnvironment()
{
    // A dialog that never opened must not be waited for by a later test.
    for (QTimer* poll : qApp->findChildren<QTimer*>(QStringLiteral("onModalPoll")))
        delete poll;
    ProgramFolder::setPathForTests({});
    Clock::setSourceForTests({});
    MsgBox::interceptForTests(false);
    TMisc::setHandOverForTests({});
    Nav::setTerminateForTests({});
}

QString TestEnvironment::folder() const
{
    return ProgramFolder::path();
}

QByteArray TestEnvironment::readFile(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void TestEnvironment::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(name));
}

void OnModal(std::function<void(QDialog*)> f)
{
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("onModalPoll"));
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, f = std::move(f)] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        f(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}
