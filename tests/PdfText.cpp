/*
 * Runs a command-line tool to its end and returns what it printed, which Pages uses to turn a PDF
 * into one string per page.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace PdfText {

QString Run(const QString& tool, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" (poppler-utils) is needed to read the "
                                                      "printed pages")),
                     __FILE__, __LINE__);
        // qFail marks the test as failed but does not leave it, so the caller goes on with an
        // empty string.
        return {};
    }
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        QTest::qFail(qPrintable(tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                                QStringLiteral(": ") +
                                QString::fromLocal8Bit(process.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList Pages(const QString& pdf)
{
    QStringList pages =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace PdfText
