/*
 * Checks that text survives Crypt::Encode followed by Crypt::Decode, and that Decode refuses
 * malformed hexadecimal. Qt Test runs a check once for each row of its _data slot. One fixed
 * sample pins the encoded form itself.
 */
#include "core/access/Crypt.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

QString everyByte()
{
    QString text;
    // Starts at U+0000, so the text also proves that an embedded NUL does not end the encoding
    // early.
    for (int c = 0; c < 256; ++c)
        text += QChar(char16_t(c));
    return text;
}

} // namespace

class TestCrypt : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void keepsDeliveredStoresReadable();
    void decode_data();
    void decode();
};

void TestCrypt::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("back");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("every byte value") << everyByte() << everyByte();
    const QString longText = QStringLiteral("Accolix 0123456789 àèéìòù ÀÉ ").repeated(20);
    QTest::newRow("long text") << longText << longText;
    // Only the low byte of a character survives: U+20AC comes back as U+00AC, and U+0141 as
    // U+0041, the letter A.
    QTest::newRow("low 8 bits above U+00FF")
        << QStringLiteral("a\u20ACb\u0141") << QStringLiteral("a\u00ACb\u0041");
}

void TestCrypt::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, back);
    const QString encoded = Crypt::Encode(text);
    QCOMPARE(encoded.size(), 2 * text.size());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(encoded).hasMatch());
    QCOMPARE(Crypt::Decode(encoded), std::optional<QString>(back));
    QCOMPARE(Crypt::Decode(encoded.toLower()), std::optional<QString>(back));
}

// The constants are fixed for good: stores written by earlier builds must
// still open.
void TestCrypt::keepsDeliveredStoresReadable()
{
    // A round trip would still pass if both directions changed together; a fixed result catches
    // that.
    QCOMPARE(Crypt::Encode(u"ACCOLIX"), QStringLiteral("2D329DF3BEAD8D"));
}

void TestCrypt::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("plain");

    const QString ab = Crypt::Encode(u"AB");
    // ab holds four digits, so a fifth has no partner and is dropped, whatever character it is.
    QTest::newRow("odd length ignores the last character")
        << ab + QLatin1Char('7') << std::optional<QString>(QStringLiteral("AB"));
    QTest::newRow("odd length with a non-digit last")
        << ab + QLatin1Char('Z') << std::optional<QString>(QStringLiteral("AB"));
    // No whole pair is left, which gives an empty text, not the absent value that marks a failure.
    QTest::newRow("single character") << "F" << std::optional<QString>(QString());
    QTest::newRow("blank inside a pair") << ab + QStringLiteral(" 1") << std::optional<QString>();
    QTest::newRow("letter beyond F") << ab + QStringLiteral("1G") << std::optional<QString>();
    QTest::newRow("bad pair first") << QStringLiteral("XY") + ab << std::optional<QString>();
    QTest::newRow("sign") << QStringLiteral("-1") << std::optional<QString>();
    QTest::newRow("prefix") << QStringLiteral("0x41") << std::optional<QString>();
    // Unicode counts U+0663 as a digit, so a check by character class would let it through.
    QTest::newRow("other script digit") << QStringLiteral("1\u0663") << std::optional<QString>();
    QTest::newRow("full-width digit") << QStringLiteral("\uFF11A") << std::optional<QString>();
}

void TestCrypt::decode()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, plain);
    QCOMPARE(Crypt::Decode(text), plain);
}

QTEST_APPLESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
