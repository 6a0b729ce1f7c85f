/*
 * Types texts into the search field of the two list windows, the one for today and the one for the
 * archive, and checks which line gets selected. A test builds a TestEnvironment and then a Program
 * on it. Program::open() writes the day file, clicks its way from the start menu to the window and
 * hands back a ListWindow, whose find() and clickLine() act as the user would. The file has to be
 * on disk before the window opens, because the list is loaded from it. Data rows run the same
 * checks on both windows.
 */
#include "RegisterFixture.h"

#include "app/Screens.h"
#include "core/register/VisitLine.h"
#include "core/text/AnsiCodec.h"
#include "core/text/Text.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "widgets/TImage.h"
#include "widgets/TListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString EmptyListMessage =
    QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// As the windows show them: read back from the day file, trimmed.
QStringList sampleLines()
{
    QStringList lines = {
        VisitLine::Compose({"08:00", "Anna Verdi", "12", "09:00", ""}),
        VisitLine::Compose({"08:15", "Mario Rossi", "3", "", ""}),
        VisitLine::Compose({"08:30", "Luca Bianchi", "7", "", QStringLiteral("Ditta Èlite")}),
        VisitLine::Compose({"08:45", "Carla Neri", "4", "", ""}),
        VisitLine::Compose({"09:05", "Mario Rossi", "5", "", ""}),
        VisitLine::Compose({"09:10", "Elena Nerini", "6", "", ""}),
    };
    for (QString& line : lines)
        line = Text::Trim(line);
    return lines;
}

// One of the two list windows, with what its search uses.
struct ListWindow
{
    // Borrowed pointers into the windows of a Program's Screens; use them only while that Program
    // lives.
    QWidget* frm = nullptr;
    TListBox* list = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;

    // Clearing first keeps a repeated search from typing "rossirossi". The field is compared
    // before the click, so a text it altered is reported as such and not as a wrong line.
    void find(const QString& text)
    {
        field->clear();
        TypeText(field, text);
        QCOMPARE(field->text(), text);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // visualRect() is in viewport coordinates, so the click goes to the viewport, not to the list
    // itself. The row must be in view.
    void clickLine(int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

// Both windows, reached from the start menu; today is 5 March 2024, the
// archive shows 4 March 2024.
struct Program
{
    // Held by reference: the environment must be declared before the Program and outlive it.
    TestEnvironment& env;
    Screens screens;

    explicit Program(TestEnvironment& e) : env(e)
    {
        screens.CreateAll();
        screens.frmAvvio()->show();
    }

    // With no lines nothing is written, which serves two uses: an empty list when the day has no
    // file, and reopening a window on the file of an earlier call.
    ListWindow open(const QString& which, const QStringList& lines)
    {
        const bool today = which == QLatin1String("today");
        const QString name = today ? QStringLiteral("Registro_Visite_del_05_03_2024.acx")
                                   : QStringLiteral("Registro_Visite_del_04_03_2024.acx");
        if (!lines.isEmpty())
            env.writeFile(name, AnsiCodec::encode(lines.join("\r\n") + "\r\n"));
        QWidget* frm = nullptr;
        TListBox* list = nullptr;
        if (today) {
            QTest::mouseClick(child<TImage>(screens.frmAvvio(), "btnOdierne"), Qt::LeftButton);
            frm = screens.frmVisite_Giornaliere();
            list = screens.frmVisite_Giornaliere()->lstRecords();
        } else {
            OpenArchive(screens);
            // Both indexes count from 0: 3 is day 4 and 2 is March, matching the 04_03 in the
            // archive's file name.
            child<QComboBox>(screens.frmMenuStorico(), "txtGiornoInizio")->setCurrentIndex(3);
            child<QComboBox>(screens.frmMenuStorico(), "txtMeseInizio")->setCurrentIndex(2);
            QTest::mouseClick(child<QPushButton>(screens.frmMenuStorico(), "btnRiepiloga"),
                              Qt::LeftButton);
            frm = screens.frmStorico_Visite();
            list = screens.frmStorico_Visite()->lstRecords();
        }
        // QVERIFY returns without a value, so it can't be used in a function that returns a
        // ListWindow.
        if (!frm->isVisible())
            qFatal("the list window did not open");
        return {frm, list, child<QLineEdit>(frm, "txtTrova"), child<QPushButton>(frm, "btnTrova")};
    }

    // The start menu must be back before the next open(), which begins with a click on it.
    void leave(const ListWindow& w)
    {
        QVERIFY(w.frm->close());
        QVERIFY(screens.frmAvvio()->isVisible());
    }
};

const char* const Windows[] = {"today", "archive"};

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
    void twoWindowsAreIndependent();
    void emptyList_data();
    void emptyList();
    void enterMovesToTrova_data();
    void enterMovesToTrova();
    void longList_data();
    void longList();
};

void TestSearch::examples_data()
{
    // Each step is a search text, or "#n" for a click on line n (from 0).
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("steps");
    // Runs parallel to steps, so both lists of an example need the same length.
    QTest::addColumn<QList<int>>("selected"); // after each step; -1 for none

    struct Example
    {
        const char* name;
        QStringList steps;
        QList<int> selected;
    };
    // In the last example "neri" gives 3, then 5. "neri " is a new text and starts from the top at
    // 3; Nerini has no blank there, so the next search wraps round to 3 again.
    const Example examples[] = {
        {"same text steps on and wraps", {"rossi", "rossi", "rossi"}, {1, 4, 1}},
        {"letter case of A to Z ignored", {"ROSSI", "Rossi", "rossi"}, {1, 4, 1}},
        {"new text starts from the top", {"#3", "mario"}, {3, 1}},
        {"new text tests line 0 first", {"#4", "09:", "09:", "09:", "09:"}, {4, 0, 4, 5, 0}},
        {"a clicked line is the new start", {"rossi", "#2", "rossi"}, {1, 2, 4}},
        {"only match stays selected", {"bianchi", "bianchi", "bianchi"}, {2, 2, 2}},
        {"only match on line 0", {"verdi", "verdi"}, {0, 0}},
        {"no match selects nothing", {"rossi", "zzz", "zzz"}, {1, -1, -1}},
        {"after no match a new text", {"zzz", "rossi"}, {-1, 1}},
        {"empty text finds nothing", {"rossi", "", ""}, {1, -1, -1}},
        {"È is not è", {"èlite", "Èlite", "ÈLITE"}, {-1, 2, 2}},
        {"a digit anywhere", {"7"}, {2}},
        {"trailing blank is part of the text", {"neri", "neri", "neri ", "neri "}, {3, 5, 3, 3}},
    };
    for (const char* window : Windows)
        for (const Example& e : examples)
            QTest::addRow("%s: %s", window, e.name) << window << e.steps << e.selected;
}

void TestSearch::examples()
{
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, selected);
    TestEnvironment env;
    Program program(env);
    ListWindow w = program.open(window, sampleLines());
    QCOMPARE(w.list->itemIndex(), 0);

    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].startsWith('#'))
            w.clickLine(steps[i].mid(1).toInt());
        else
            w.find(steps[i]);
        QVERIFY2(w.list->itemIndex() == selected[i],
                 qPrintable(QStringLiteral("step %1: line %2").arg(i).arg(w.list->itemIndex())));
    }
    // Searching must leave the lines as they were and show no message box, even when nothing
    // matches.
    QCOMPARE(w.list->items(), sampleLines());
    QVERIFY(env.takeBoxes().isEmpty());
}

void TestSearch::twoWindowsAreIndependent()
{
    TestEnvironment env;
    Program program(env);
    ListWindow today = program.open("today", sampleLines());
    today.find("09:");
    QCOMPARE(today.list->itemIndex(), 0);
    program.leave(today);

    ListWindow archive = program.open("archive", sampleLines());
    archive.find("rossi");
    QCOMPARE(archive.list->itemIndex(), 1);
    program.leave(archive);

    // Showing again does not forget the window's own text: the load selects
    // line 0 and the same text goes on after it.
    today = program.open("today", {});
    QCOMPARE(today.list->itemIndex(), 0);
    today.find("09:");
    QCOMPARE(today.list->itemIndex(), 4);
    program.leave(today);

    // Today's text is new to the archive viewer.
    archive = program.open("archive", {});
    archive.find("09:");
    QCOMPARE(archive.list->itemIndex(), 0);
}

void TestSearch::emptyList_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : Windows)
        QTest::newRow(window) << window;
}

void TestSearch::emptyList()
{
    QFETCH(QString, window);
    TestEnvironment env;
    Program program(env);
    ListWindow w = program.open(window, {});
    QCOMPARE(w.list->count(), 0);
    // An empty list is answered with one message box, and the selection stays at -1.
    w.find("rossi");
    const auto boxes = env.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MsgBox::Kind::Plain);
    QCOMPARE(boxes[0].text, EmptyListMessage);
    QCOMPARE(w.list->itemIndex(), -1);
}

void TestSearch::enterMovesToTrova_data()
{
    emptyList_data();
}

void TestSearch::enterMovesToTrova()
{
    QFETCH(QString, window);
    TestEnvironment env;
    Program program(env);
    ListWindow w = program.open(window, sampleLines());
    // The offscreen platform loses track of the active window when one
    // window is shown and another hidden at once.
    QApplication::setActiveWindow(w.frm);
    QVERIFY(w.frm->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), w.field);
    QTest::keyClicks(w.field, "rossi");
    QTest::keyClick(w.field, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.button);
    QCOMPARE(w.field->text(), QStringLiteral("rossi"));
    QCOMPARE(w.list->itemIndex(), 0);
    QVERIFY(env.takeBoxes().isEmpty());

    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.list->itemIndex(), 1);
}

void TestSearch::longList_data()
{
    emptyList_data();
}

// The one match sits on the last line, so the first search passes through the whole list and the
// second goes all the way round to the same line. "visitatore 99998" is on one line only, as the
// numbers end at 99999.
void TestSearch::longList()
{
    QFETCH(QString, window);
    TestEnvironment env;
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << VisitLine::Compose({"09:05", QStringLiteral("Visitatore %1").arg(i), "7", "", ""});
    lines.last() = VisitLine::Compose({"18:00", "Mario Rossi", "7", "", ""});
    Program program(env);
    ListWindow w = program.open(window, lines);
    w.find("rossi");
    QCOMPARE(w.list->itemIndex(), 99999);
    w.find("rossi");
    QCOMPARE(w.list->itemIndex(), 99999);
    w.find("visitatore 99998");
    QCOMPARE(w.list->itemIndex(), 99998);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
