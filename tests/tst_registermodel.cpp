// The register's list as a Qt model: every change is announced before it is
// made and told once it is, and at each signal the rows read as the views
// were last told, so that views and proxies never read a shifted row.
#include "RegisterFixture.h"

#include "core/access/PasswordStore.h"
#include "core/privacy/Settings.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "core/shared/SharedDesk.h"

#include <QAbstractItemModelTester>
#include <QDialog>

namespace {

// The date in the name must stay the one otherDesksChangesKeepTheSelection() builds with
// QDate(2024, 3, 5): the changes it hands to the desk are meant for this same day's lines.
const QString DayFileName = QStringLiteral("Registro_Visite_del_05_03_2024.acx");

// The pass is 7 for everyone and the exit time is empty, so the visitor is still inside and
// ModelLog shows the name without a +.
QString visit(const char* time, const char* name)
{
    return VisitLine::Compose({time, name, "7", "", ""});
}

// join() puts the line end only between the lines, so the last one gets its own here. An empty
// list would still give one bare line end, not an empty file.
QByteArray dayFile(const QStringList& lines)
{
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

// The times rise, and the gap between Anna's 08:30 and Luca's 08:45 is used later, when another
// desk enters a visit at 08:40 that must land between the two.
const QStringList ThreeVisits = {visit("08:30", "Anna"), visit("08:45", "Luca"),
                                 visit("09:05", "Mario")};

// Each signal of the model in order, with its rows as they read at that
// moment: each row its visitor's name, marked + once the visitor has left.
class ModelLog
{
public:
    // The connections are made here, so the log holds nothing from before it was built. Tests that
    // build it after the register is open do not see the first loading of the rows.
    explicit ModelLog(const QAbstractItemModel* model) : m_model(model)
    {
        using M = QAbstractItemModel;
        // Makes one handler for each row signal, with its word bound in. The word is kept as a
        // bare pointer, which holds because string literals are passed. Both row numbers are
        // inclusive: a single new row at 3 reads "inserting 3-3".
        const auto rows = [this](const char* what) {
            return [this, what](const QModelIndex&, int first, int last) {
                note(QStringLiteral("%1 %2-%3").arg(what).arg(first).arg(last));
            };
        };
        QObject::connect(model, &M::rowsAboutToBeInserted, &m_context, rows("inserting"));
        QObject::connect(model, &M::rowsInserted, &m_context, rows("inserted"));
        QObject::connect(model, &M::rowsAboutToBeRemoved, &m_context, rows("removing"));
        QObject::connect(model, &M::rowsRemoved, &m_context, rows("removed"));
        QObject::connect(model, &M::modelAboutToBeReset, &m_context,
                         [this] { note(QStringLiteral("resetting")); });
        QObject::connect(model, &M::modelReset, &m_context,
                         [this] { note(QStringLiteral("reset")); });
        QObject::connect(model, &M::layoutAboutToBeChanged, &m_context,
                         [this] { note(QStringLiteral("relaying")); });
        QObject::connect(model, &M::layoutChanged, &m_context,
                         [this] { note(QStringLiteral("relaid")); });
        // No expected log holds a move or a new layout. These signals are recorded so that a
        // change told in such a way makes the comparison fail instead of passing unseen.
        QObject::connect(model, &M::rowsAboutToBeMoved, &m_context,
                         [this] { note(QStringLiteral("moving")); });
        QObject::connect(
            model, &M::dataChanged, &m_context,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // The rows' size follows the list's width, not the lines.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    note(QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row()));
            });
    }

    // Hands over the log and leaves it empty, so a second call gives only what was signalled since
    // the first.
    QStringList take() { return std::exchange(m_log, {}); }

private:
    // Reads the rows through rowCount(), index() and data(), as a view would, while the signal is
    // still being delivered. A model that changed its rows before announcing it would show the new
    // names already in the "inserting" or "removing" entry.
    void note(const QString& what)
    {
        QStringList rows;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QVariant text = m_model->data(m_model->index(row, 0), Qt::DisplayRole);
            // A row that is counted but has no text becomes a ?, so that it stands out in the log
            // and is not taken for a visitor with an empty name.
            if (!text.isValid()) {
                rows << QStringLiteral("?");
                continue;
            }
            const VisitFields fields = VisitLine::Split(text.toString());
            rows << fields.visitor + (fields.exitTime.isEmpty() ? "" : "+");
        }
        m_log << what + QStringLiteral(" [") + rows.join(' ') + ']';
    }

    const QAbstractItemModel* m_model;
    // Receiver of all the connections: they end when it is destroyed with the log, so the model,
    // which may live longer, never calls a handler of a dead log.
    QObject m_context;
    QStringList m_log;
};

// The register window open on a day file of lines, its model under Qt's
// model tester for as long as this lives.
struct Tested
{
    // The members are built before this body runs, so the tester is already attached when open()
    // fills the model, and it checks that loading too. The file has to be written first, for
    // open() to find the lines.
    explicit Tested(const QStringList& lines)
    {
        env.writeFile(DayFileName, dayFile(lines));
        reg.open();
    }

    // The order of the members matters: the register needs the environment and the tester needs
    // the register's model. They are destroyed in reverse, so the tester goes while its model
    // still exists.
    TestEnvironment env;
    Register reg{env};
    QAbstractItemModelTester tester{reg.list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest};
};

void registerEntry(Register& reg, const QString& name)
{
    // The handler is set before the click that brings up the dialog, as it has to be in place when
    // the dialog appears. Only the name is typed; the other fields stay as the dialog offers them.
    OnModal([name](QDialog* d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtVisitatore"), name);
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdAggiungi");
}

// Selects the row first, because the button has no row of its own and acts on the selected line.
// The time is set with setText(), which replaces whatever the field holds, where typed keys would
// be added to it.
void registerExit(Register& reg, int row, const QString& time)
{
    reg.list->setItemIndex(row);
    OnModal([time](QDialog* d) {
        child<QLineEdit>(d, "txtOraUscita")->setText(time);
        QTest::mouseClick(child<QPushButton>(d, "btnApplica"), Qt::LeftButton);
    });
    reg.click("cmdModifica");
}

void deleteLine(Register& reg, int row)
{
    reg.list->setItemIndex(row);
    // The answer has to be waiting before the click, since the confirmation is asked while the
    // click is being handled.
    MsgBox::setNextAnswerForTests(QMessageBox::Yes);
    reg.click("cmdElimina");
}

void find(Register& reg, const QString& text)
{
    reg.search()->setText(text);
    QTest::mouseClick(child<QPushButton>(reg.frm, "btnTrova"), Qt::LeftButton);
}

} // namespace

class TestRegisterModel : public QObject
{
    Q_OBJECT

private slots:
    void eachChangeIsToldAroundIt_data();
    void eachChangeIsToldAroundIt();
    void searchLeavesTheRowsAlone();
    void aDayOfWork();
    void otherDesksChangesKeepTheSelection();
    void theNetworkShowsOnlyWhereShared();
};

void TestRegisterModel::eachChangeIsToldAroundIt_data()
{
    // The row is -1 for the actions that do not work on a chosen line. The log lists the signals
    // in exact order, each with the names at that moment; visitors is the list at the end.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("visitors");
    QTest::newRow("entry") << "entry" << -1
                           << QStringList{"inserting 3-3 [Anna Luca Mario]",
                                          "inserted 3-3 [Anna Luca Mario Paolo]"}
                           << QStringList{"Anna", "Luca", "Mario", "Paolo"};
    // An exit gives a single entry: Qt has no signal that announces a data change beforehand, so
    // the row is read once, with Luca already marked as gone.
    QTest::newRow("exit") << "exit" << 1 << QStringList{"changed 1-1 [Anna Luca+ Mario]"}
                          << QStringList{"Anna", "Luca", "Mario"};
    QTest::newRow("deletion of the first line")
        << "deletion" << 0
        << QStringList{"removing 0-0 [Anna Luca Mario]", "removed 0-0 [Luca Mario]"}
        << QStringList{"Luca", "Mario"};
    QTest::newRow("deletion in the middle")
        << "deletion" << 1
        << QStringList{"removing 1-1 [Anna Luca Mario]", "removed 1-1 [Anna Mario]"}
        << QStringList{"Anna", "Mario"};
    QTest::newRow("deletion of the last line")
        << "deletion" << 2
        << QStringList{"removing 2-2 [Anna Luca Mario]", "removed 2-2 [Anna Luca]"}
        << QStringList{"Anna", "Luca"};
    // Left, and the day file read again with a line typed there by hand.
    QTest::newRow("reload") << "reload" << -1
                            << QStringList{"resetting [Anna Luca Mario]", "reset []",
                                           "resetting []", "reset [Anna Luca Mario Paolo]"}
                            << QStringList{"Anna", "Luca", "Mario", "Paolo"};
}

void TestRegisterModel::eachChangeIsToldAroundIt()
{
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QStringList, log);
    QFETCH(QStringList, visitors);
    Tested day(ThreeVisits);
    TestEnvironment& env = day.env;
    Register& reg = day.reg;
    ModelLog seen(reg.list->model());

    if (action == "entry") {
        registerEntry(reg, "Paolo");
    } else if (action == "exit") {
        registerExit(reg, row, "10:00");
    } else if (action == "deletion") {
        deleteLine(reg, row);
    } else {
        // Leaving the window empties the model, which is the first pair of resets in the log. The
        // file is added to only after that, and open() then gives the second pair with Paolo as
        // the fourth row.
        reg.click("cmdApplica");
        QVERIFY(!reg.frm->isVisible());
        env.writeFile(DayFileName,
                      env.readFile(DayFileName) + visit("09:30", "Paolo").toLatin1() + "\r\n");
        reg.open();
    }
    QCOMPARE(seen.take(), log);
    QStringList names;
    for (const QString& line : reg.list->items())
        names << VisitLine::Split(line).visitor;
    QCOMPARE(names, visitors);
    QVERIFY(!QTest::currentTestFailed());
}

// A search only selects: the rows are neither changed nor laid out again.
void TestRegisterModel::searchLeavesTheRowsAlone()
{
    Tested day(ThreeVisits + QStringList{visit("09:30", "Marta")});
    TestEnvironment& env = day.env;
    Register& reg = day.reg;
    ModelLog seen(reg.list->model());

    // The case is ignored, so "mar" matches Mario in row 2 and Marta in row 3. Each further search
    // goes on from the selection, and the third comes round to row 2 again. A text found nowhere
    // clears the selection, without any message.
    find(reg, "mar");
    QCOMPARE(reg.list->itemIndex(), 2);
    find(reg, "mar");
    QCOMPARE(reg.list->itemIndex(), 3);
    find(reg, "mar");
    QCOMPARE(reg.list->itemIndex(), 2);
    find(reg, "nobody");
    QCOMPARE(reg.list->itemIndex(), -1);
    QCOMPARE(seen.take(), QStringList());
    QVERIFY(env.takeBoxes().isEmpty());
}

// Entries, exits, deletions anywhere in the list, searches and reloads in
// turn, the model checked at every signal.
void TestRegisterModel::aDayOfWork()
{
    Tested day(ThreeVisits);
    TestEnvironment& env = day.env;
    Register& reg = day.reg;
    QStringList names{"Anna", "Luca", "Mario"};
    // Each round adds one visit and deletes one, so the list has four rows in the middle of a
    // round and three at its end.
    for (int round = 0; round < 8; ++round) {
        const QString name = QStringLiteral("Ospite%1").arg(round);
        registerEntry(reg, name);
        names << name;
        registerExit(reg, (round * 3) % int(names.size()), "11:00");
        // With four names this gives 0, 1, 2, 3 and then the same again over the eight rounds, so
        // the first, the last and both inner rows are each deleted twice.
        const int gone = (round * 5) % int(names.size());
        deleteLine(reg, gone);
        names.removeAt(gone);
        const QString sought = names.at(names.size() / 2);
        find(reg, sought);
        QVERIFY(reg.list->itemIndex() >= 0);
        QCOMPARE(VisitLine::Split(reg.list->item(reg.list->itemIndex())).visitor, sought);
        // Rounds 2 and 5 leave the window and open it again, so the later rounds work on rows read
        // back from the file.
        if (round % 3 == 2) {
            reg.click("cmdApplica");
            reg.open();
        }
        QStringList shown;
        for (int row = 0; row < reg.list->model()->rowCount(); ++row)
            shown << VisitLine::Split(reg.list->model()->index(row, 0).data().toString()).visitor;
        QCOMPARE(shown, names);
        // A failure inside the model tester or a dialog handler is recorded but does not leave
        // this function. Checking here stops the test in the round where it happened.
        QVERIFY(!QTest::currentTestFailed());
    }
    reg.click("cmdApplica");
    QStringList saved;
    // If the file cannot be read the list is taken as empty, and the comparison below fails.
    for (const QString& line : DayFile::Read(env.file(DayFileName)).value_or(QStringList()))
        saved << VisitLine::Split(line).visitor;
    QCOMPARE(saved, names);
    QVERIFY(!QTest::currentTestFailed());
}

// Shared with other desks: what they change reaches the open list line by
// line, and the operator's selection stays on the visit it was on.
void TestRegisterModel::otherDesksChangesKeepTheSelection()
{
    TestEnvironment env;
    env.writeFile(DayFileName, dayFile(ThreeVisits));
    Settings::Sharing sharing;
    sharing.active = true;
    sharing.server = QStringLiteral("127.0.0.1");
    sharing.desk = QStringLiteral("nord");
    // The sharing settings are stored before the register is built, which is why this test sets up
    // its parts by hand instead of using Tested.
    QVERIFY(Settings::WriteSharing(PasswordStore::Path(), sharing));
    Register reg(env);
    reg.open();
    QAbstractItemModelTester tester(reg.list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    SharedDesk* desk = SharedDesk::Active();
    QVERIFY(desk);
    const QLabel* network = child<QLabel>(reg.frm, "lblRete");
    QVERIFY(network->isVisible());
    // The day file's lines are the desk's own, still to be sent.
    QCOMPARE(network->text(), QStringLiteral("Fuori rete dalle 09:05 - 3 da inviare"));

    reg.list->setItemIndex(1);
    ModelLog seen(reg.list->model());
    const QDate day(2024, 3, 5);
    // With visit 0 the change is about a visit of the sending desk, numbered like the change
    // itself. Any other number names a visit of "nord", counted from 1 in file order: 3 is Mario,
    // 1 is Anna.
    const auto change = [day](qint64 sequence, Change::Kind kind, const QString& value,
                              qint64 visit) {
        return Change{QStringLiteral("sud"),
                      sequence,
                      visit ? QStringLiteral("nord") : QStringLiteral("sud"),
                      visit ? visit : sequence,
                      kind,
                      Change::Field::Visitor,
                      value,
                      {QDateTime(day, QTime(9, 6)).toMSecsSinceEpoch(), quint32(sequence)}};
    };
    desk->Received({{day, change(1, Change::Kind::Entry, visit("08:40", "Paola"), 0)},
                    {day, change(2, Change::Kind::Deletion, {}, 3)},
                    {day, change(3, Change::Kind::Exit, QStringLiteral("09:00"), 1)}},
                   12);
    // The model is not told in the order received: Mario's removal comes first, then Anna's exit,
    // and Paola's entry last, placed by her 08:40 between the other two.
    QCOMPARE(seen.take(), (QStringList{"removing 2-2 [Anna Luca Mario]", "removed 2-2 [Anna Luca]",
                                       "changed 0-0 [Anna+ Luca]", "inserting 1-1 [Anna+ Luca]",
                                       "inserted 1-1 [Anna+ Paola Luca]"}));
    // Luca was selected in row 1 and is in row 2 once Paola stands above him. The selection has
    // moved with the visit.
    QCOMPARE(reg.list->itemIndex(), 2);
    // The file already holds the other desk's changes although the window has not been left. Its
    // lines carry no blanks at the end, hence the trimmed() on the expected ones.
    QCOMPARE(*DayFile::Read(env.file(DayFileName)),
             (QStringList{VisitLine::Compose({"08:30", "Anna", "7", "09:00", ""}).trimmed(),
                          visit("08:40", "Paola").trimmed(), visit("08:45", "Luca").trimmed()}));
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestRegisterModel::theNetworkShowsOnlyWhereShared()
{
    Tested day(ThreeVisits);
    QVERIFY(!SharedDesk::Active());
    // isHidden() is asked rather than !isVisible(), which would also be true if only the window
    // around the label were not shown.
    QVERIFY(child<QLabel>(day.reg.frm, "lblRete")->isHidden());
}

// Creates the application object the windows need and runs the slots. The .moc file is included
// after it because a class with Q_OBJECT declared in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(TestRegisterModel)
#include "tst_registermodel.moc"
