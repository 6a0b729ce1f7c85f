/*
 * Checks the rule that tells whether a register line is a visit still without an exit. A table of
 * lines, composed, altered or hand-written, goes row by row through the test, which asks the rule
 * itself, then the layout's own split, then the count and row numbers over a small list.
 */
#include "core/register/OpenVisits.h"
#include "core/register/VisitLine.h"

#include <QtTest>

namespace {

QString open(const QString& time, const QString& name, const QString& pass = "7",
             const QString& note = {})
{
    return VisitLine::Compose({time, name, pass, "", note});
}

QString completed(const QString& time, const QString& name)
{
    return VisitLine::Compose({time, name, "3", "10:30", "Ditta Bianchi"});
}

} // namespace

// The rule needs no window: it runs on the lines alone.
class TestOpenVisits : public QObject
{
    Q_OBJECT

private slots:
    void countingRule_data();
    void countingRule();
};

void TestOpenVisits::countingRule_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("open");

    const QString visit = open("09:05", "Mario Rossi");
    QString blankExit = visit;
    // Five characters replace five, so the length and the other fields stay where they are; only
    // the exit time becomes blanks and tabs.
    blankExit.replace(102, 5, QStringLiteral(" \t  \t"));
    QString blankName = visit;
    // The name starts at 18: 10 characters of "Ingresso: ", 5 of the time and 3 blanks. "Mario
    // Rossi" has 11, as has its replacement.
    blankName.replace(18, 11, QStringLiteral("  \t        "));

    QTest::newRow("open") << visit << true;
    QTest::newRow("open, read back trimmed") << visit.trimmed() << true;
    QTest::newRow("open, with a note") << open("09:05", "Mario Rossi", "7", "Auto AB123CD") << true;
    QTest::newRow("completed") << completed("09:05", "Mario Rossi") << false;
    QTest::newRow("completed, exit time of one character")
        << VisitLine::Compose({"09:05", "Mario Rossi", "7", "x", ""}) << false;
    QTest::newRow("exit time of blanks and tabs") << blankExit << true;
    QTest::newRow("name of blanks only")
        << VisitLine::Compose({"09:05", "   ", "7", "", ""}) << false;
    QTest::newRow("name of blanks and tabs") << blankName << false;
    QTest::newRow("hand-written") << QStringLiteral("Riunione del consiglio alle 15") << false;
    QTest::newRow("hand-written, starting like a visit")
        << QStringLiteral("Ingresso: 09:05   Mario Rossi, pass 7") << false;
    QTest::newRow("hand-written, as long as a visit line")
        << QString(110, QLatin1Char('x')) << false;
    QTest::newRow("empty line") << QString() << false;
    QTest::newRow("blank line") << QStringLiteral("     ") << false;
}

void TestOpenVisits::countingRule()
{
    QFETCH(QString, line);
    QFETCH(bool, open);
    QCOMPARE(OpenVisits::IsOpen(line), open);

    // Among lines of the layout, the rule is the split fields' own.
    if (line.startsWith("Ingresso: ") && line.size() >= 101) {
        const VisitFields fields = VisitLine::Split(line);
        QCOMPARE(open, fields.exitTime.isEmpty() && !fields.visitor.isEmpty());
    }

    // The tested line stands at rows 1 and 3, between lines that never count, so an open one must
    // give a count of 2 and exactly these rows.
    const QStringList lines = {completed("08:00", "Anna Verdi"), line, QString(), line};
    QCOMPARE(OpenVisits::Count(lines), open ? 2 : 0);
    const QList<qsizetype> rows = open ? QList<qsizetype>{1, 3} : QList<qsizetype>{};
    QCOMPARE(OpenVisits::Rows(lines), rows);
}

QTEST_GUILESS_MAIN(TestOpenVisits)
#include "tst_openvisits.moc"
