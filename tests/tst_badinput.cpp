/*
 * Feeds random, damaged and oversized input to the readers of day files, visit lines and password
 * stores, and checks rules that hold for every input rather than fixed results. The helpers make
 * the raw bytes and say what a read may give back. Text that was accepted is then written or
 * composed again and read a second time, so both directions are tested against each other. The
 * generators have fixed seeds, so a failing round comes back in the next run. Tests that need
 * files work in the folder of their own CoreEnvironment.
 */
#include "CoreSupport.h"

#include "core/access/Crypt.h"
#include "core/access/PasswordStore.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// What every read gives, whatever the bytes: lines without breaks or NULs,
// trimmed at both ends.
bool wellFormed(const QStringList& lines, QString* why)
{
    for (const QString& line : lines) {
        for (QChar c : line)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) {
                *why = QStringLiteral("break or NUL inside a line");
                return false;
            }
        // An empty line is well formed and must be let through first, since front() and back()
        // need a character to look at.
        if (!line.isEmpty() && (line.front().unicode() <= 0x20 || line.back().unicode() <= 0x20)) {
            *why = QStringLiteral("untrimmed line");
            return false;
        }
    }
    return true;
}

// The lines with each half of a character that stands alone as a '?'.
QStringList withoutHalves(QStringList lines)
{
    for (QString& line : lines)
        for (qsizetype i = 0; i < line.size(); ++i) {
            // A complete pair is stepped over by the extra ++i, so its second half is never looked
            // at alone. High, high, low becomes '?' and then the pair, and the length stays the
            // same.
            if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
                ++i;
            else if (line[i].isSurrogate())
                line[i] = QLatin1Char('?');
        }
    return lines;
}

QByteArray randomBytes(QRandomGenerator& random, int maxSize)
{
    // The first entry gives no mark at all, the last three only the beginning of one.
    static const QByteArray marks[] = {"",         "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF",
                                       "\xEF\xBB", "\xFF",         "\xFE"};
    static const char favourites[] = {'\r', '\n', '\0', ' ', '\t', 'a', '\xE8', '\xC3', '\xD8'};
    QByteArray bytes = marks[random.bounded(int(std::size(marks)))];
    // bounded() leaves out its upper limit: the + 1 lets maxSize itself be drawn, and 0 leaves the
    // mark alone.
    const int size = int(random.bounded(maxSize + 1));
    for (int i = 0; i < size; ++i)
        bytes.append(random.bounded(3) == 0 ? favourites[random.bounded(int(std::size(favourites)))]
                                            : char(random.bounded(256)));
    return bytes;
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void generatedDayFiles();
    void hugeLinesAndFiles();
    void dayFileThatIsAFolder();
    void splitAnyText();
    void generatedPasswordStores();
};

void TestBadInput::generatedDayFiles()
{
    QRandomGenerator random(7);
    for (int n = 0; n < 4000; ++n) {
        // Inputs 0, 10, 20 and so on may reach 4096 bytes after the mark, the others 64.
        const QByteArray bytes = randomBytes(random, n % 10 == 0 ? 4096 : 64);
        const QStringList lines = DayFile::Parse(bytes);
        QString why;
        QVERIFY2(wellFormed(lines, &why),
                 qPrintable(QStringLiteral("input %1: %2").arg(n).arg(why)));
        // Whatever was read is written back and read again unchanged (lines
        // the code page cannot hold are written in UTF-8), but for halves of
        // characters from a broken UTF-16 file, which no file holds alone.
        QCOMPARE(DayFile::Parse(DayFile::Format(lines)), withoutHalves(lines));
    }
}

void TestBadInput::hugeLinesAndFiles()
{
    CoreEnvironment env;
    const QByteArray megabyteLine(1 << 20, 'x');
    // The second line has no break after it and must count all the same.
    env.writeFile("long.acx", megabyteLine + "\r\n" + megabyteLine);
    auto lines = DayFile::Read(env.file("long.acx"));
    QVERIFY(lines);
    QCOMPARE(lines->size(), 2);
    QCOMPARE(lines->at(1).size(), 1 << 20);

    // 50 MB of visit lines.
    const QByteArray line =
        VisitLine::Compose({"09:05", "Mario Rossi", "7", "10:30", "Ditta"}).toLatin1() + "\r\n";
    QByteArray big;
    big.reserve(50 << 20);
    // The last line goes in whole, so the size is a multiple of the line's length and the division
    // below gives the exact number of lines.
    while (big.size() < (50 << 20))
        big += line;
    env.writeFile("big.acx", big);
    lines = DayFile::Read(env.file("big.acx"));
    QVERIFY(lines);
    QCOMPARE(lines->size(), big.size() / line.size());

    // A UTF-16 file of odd length.
    env.writeFile("odd.acx", QByteArray("\xFF\xFE"
                                        "a\0b",
                                        5));
    // Five bytes: the mark, one whole character and half of the next. Only the whole one is
    // checked.
    lines = DayFile::Read(env.file("odd.acx"));
    QVERIFY(lines);
    QCOMPARE(lines->size(), 1);
    QVERIFY(lines->at(0).startsWith(QLatin1Char('a')));
}

void TestBadInput::dayFileThatIsAFolder()
{
    CoreEnvironment env;
    QVERIFY(QDir(env.folder()).mkdir("x.acx"));
    QVERIFY(!DayFile::Read(env.file("x.acx")));
    QVERIFY(!DayFile::Write(env.file("x.acx"), {"a"}));
}

void TestBadInput::splitAnyText()
{
    QRandomGenerator random(11);
    for (int n = 0; n < 3000; ++n) {
        QString text;
        const int size = int(random.bounded(300));
        for (int i = 0; i < size; ++i) {
            // Odd rounds draw from ASCII alone, even ones from all 65,536 code units.
            const QChar c(char16_t(random.bounded(n % 2 ? 0x80 : 0x10000)));
            // Halves of characters alone are not text anyone types.
            text.append(c.isSurrogate() ? QChar(u'x') : c);
        }
        const VisitFields f = VisitLine::Split(text);
        QVERIFY(f.entryTime.size() <= 5 && f.visitor.size() <= 50 && f.pass.size() <= 12 &&
                f.exitTime.size() <= 5 && f.note.size() <= 60);
        // A composed line splits back to the fields it was made of.
        const QString line = VisitLine::Compose(f);
        QVERIFY(line.size() >= 110);
        const VisitFields back = VisitLine::Split(line);
        // Lines are compared here, not fields, so only what shows in the line has to survive.
        QCOMPARE(VisitLine::Compose(back), line);
        for (const QString& field :
             {back.entryTime, back.visitor, back.pass, back.exitTime, back.note})
            for (QChar c : field)
                QVERIFY(c.unicode() >= 0x20);
    }
}

void TestBadInput::generatedPasswordStores()
{
    CoreEnvironment env;
    const QString path = env.file("unins000.dll");
    QRandomGenerator random(13);
    static const QByteArray pieces[] = {
        "[Accesso]", "[accesso]", "[Altro]", "Valore=",      "VALORE = ", "valore=",
        "; nota",    "\r\n",      "\n",      "\r",           "=",         "[",
        "]",         "0A1B",      "zz",      "\xEF\xBB\xBF", "\0",        " "};
    int writes = 0, refusals = 0;
    for (int n = 0; n < 3000; ++n) {
        QByteArray store;
        const int parts = int(random.bounded(12));
        for (int i = 0; i < parts; ++i)
            store += random.bounded(4) == 0 ? randomBytes(random, 16)
                                            : pieces[random.bounded(int(std::size(pieces)))];
        // The digit changes with n: 900 % 17 is 16 and picks the 'G', which is no hexadecimal
        // digit.
        if (n % 100 == 0) // huge values
            store = "[Accesso]\r\nValore=" + QByteArray(200000 + n, "0123456789ABCDEFG"[n % 17]);
        env.writeFile("unins000.dll", store);

        const Result<QString> value = PasswordStore::ReadValue(path);
        // Reading the raw value succeeds for any of these stores, even one without section or key;
        // only decoding may fail.
        QVERIFY(value);
        const Result<QString> password = PasswordStore::ReadPassword(path);
        const std::optional<QString> decoded = Crypt::Decode(*value);
        QCOMPARE(password.has_value(), decoded.has_value());
        if (decoded)
            QCOMPARE(decoded->size(), value->size() / 2);

        // A change writes a store from which exactly the new value reads back,
        // or leaves the old one as it was.
        if (n % 10 == 0) {
            const bool written = PasswordStore::WriteValue(path, "0A1B").ok();
            // Both operands are int variables, so the chosen counter itself is raised.
            ++(written ? writes : refusals);
            if (written)
                QCOMPARE(PasswordStore::ReadValue(path), std::optional<QString>("0A1B"));
            else
                QCOMPARE(env.readFile("unins000.dll"), store);
        }
    }
    // Both ways were taken, or the check above proved nothing.
    qInfo("%d stores written, %d refused", writes, refusals);
    QVERIFY(writes > 0);
    QVERIFY(refusals > 0);
}

// Needs no display, as only core code runs. The .moc file comes last because the class with
// Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
