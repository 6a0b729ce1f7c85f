#include "RegisterFixture.h"

#include "register/Recovery.h"
#include "register/VisitLine.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>

namespace {

const QString Today = QStringLiteral("Registro_Visite_del_05_03_2024.acx");
const QString Recovered = Today + QStringLiteral(".recovery");

QByteArray fileOf(const QStringList& lines)
{
    return lines.isEmpty() ? QByteArray() : (lines.join("\r\n") + "\r\n").toLatin1();
}

void addVisitor(Register& reg, const char* name)
{
    OnModal([name](QDialog* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtVisitatore"), name);
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdAggiungi");
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void everyChangeIsKept();
    void aSaveRemovesTheRecoveryFile();
    void aFailedSaveKeepsIt();
    void nothingIsLostToACrash();
    void otherDaysAreRestoredAtStartUp();
};

void TestRecovery::everyChangeIsKept()
{
    TestEnvironment env;
    env.writeFile(Today, "a\r\n");
    Register reg(env);
    reg.open();
    QVERIFY(!QFileInfo::exists(env.file(Recovered)));

    addVisitor(reg, "Mario Rossi");
    QCOMPARE(env.readFile(Recovered), fileOf(reg.list->items()));
    QCOMPARE(reg.list->count(), 2);

    reg.list->setItemIndex(1);
    OnModal([](QDialog* d) {
        child<QLineEdit>(d, "txtOraUscita")->setText("10:30");
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
    QVERIFY(reg.list->item(1).contains("Uscita: 10:30"));
    QCOMPARE(env.readFile(Recovered), fileOf(reg.list->items()));

    reg.list->setItemIndex(0);
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
    QCOMPARE(reg.list->count(), 1);
    QCOMPARE(env.readFile(Recovered), fileOf(reg.list->items()));

    // The day file itself waits for the window to be left.
    QCOMPARE(env.readFile(Today), QByteArray("a\r\n"));
}

void TestRecovery::aSaveRemovesTheRecoveryFile()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    addVisitor(reg, "Mario Rossi");
    QVERIFY(QFileInfo::exists(env.file(Recovered)));
    reg.click("cmdApplica");
    QVERIFY(reg.screens.frmAvvio->isVisible());
    QVERIFY(!QFileInfo::exists(env.file(Recovered)));
    QCOMPARE(env.readFile(Today), fileOf(reg.list->items()));
}

void TestRecovery::aFailedSaveKeepsIt()
{
    TestEnvironment env;
    Register reg(env);
    reg.open();
    addVisitor(reg, "Mario Rossi");
    QVERIFY(QDir(env.folder()).mkdir(Today));
    reg.click("cmdApplica");
    QCOMPARE(env.takeBoxes().size(), 1);
    QVERIFY(reg.frm->isVisible());
    QCOMPARE(env.readFile(Recovered), fileOf(reg.list->items()));
}

void TestRecovery::nothingIsLostToACrash()
{
    TestEnvironment env;
    env.writeFile(Today, "a\r\n");
    QStringList before;
    {
        Register reg(env);
        reg.open();
        addVisitor(reg, "Mario Rossi");
        addVisitor(reg, "Anna Verdi");
        before = reg.list->items();
        // The run ends here without the window being left.
    }
    QCOMPARE(env.readFile(Today), QByteArray("a\r\n"));

    Register reg(env);
    reg.open();
    QCOMPARE(reg.list->count(), 3);
    QCOMPARE(reg.list->items()[0], QStringLiteral("a"));
    QVERIFY(reg.list->items()[1].startsWith(before[1].left(60)));
    QCOMPARE(reg.list->itemIndex(), 0);
    reg.click("cmdApplica");
    QCOMPARE(env.readFile(Today), fileOf(reg.list->items()));
    QVERIFY(!QFileInfo::exists(env.file(Recovered)));
}

void TestRecovery::otherDaysAreRestoredAtStartUp()
{
    TestEnvironment env;
    const QString yesterday = QStringLiteral("Registro_Visite_del_04_03_2024.acx");
    const QString blocked = QStringLiteral("Registro_Visite_del_01_03_2024.acx");
    env.writeFile(yesterday, "old\r\n");
    env.writeFile(yesterday + ".recovery", "old\r\nnew\r\n");
    env.writeFile("Registro_Visite_del_03_03_2024.acx.recovery", "");
    env.writeFile(Recovered, "today\r\n");
    env.writeFile("notes.recovery", "x");
    QVERIFY(QDir(env.folder()).mkdir(blocked));
    env.writeFile(blocked + ".recovery", "kept\r\n");

    Recovery::RestoreOtherDays(QDate(2024, 3, 5));

    QCOMPARE(env.readFile(yesterday), QByteArray("old\r\nnew\r\n"));
    QVERIFY(!QFileInfo::exists(env.file(yesterday + ".recovery")));
    QCOMPARE(env.readFile("Registro_Visite_del_03_03_2024.acx"), QByteArray());
    QCOMPARE(env.readFile(Recovered), QByteArray("today\r\n"));
    QCOMPARE(env.readFile("notes.recovery"), QByteArray("x"));
    QCOMPARE(env.readFile(blocked + ".recovery"), QByteArray("kept\r\n"));
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
