/*
 * Gives the folder of the running executable, unless setPathForTests has put another in its place;
 * an empty text there brings the real one back.
 */
#include "core/io/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overridden()
{
    static QString s;
    return s;
}

QString withSeparator(const QString& folder)
{
    QString native = QDir::toNativeSeparators(folder);
    // Added only when absent: /opt/x becomes /opt/x/, while / stays as it is.
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}
} // namespace

QString ProgramFolder::path()
{
    if (!overridden().isEmpty())
        return overridden();
    return withSeparator(QCoreApplication::applicationDirPath());
}

void ProgramFolder::setPathForTests(const QString& folder)
{
    overridden() = folder.isEmpty() ? QString() : withSeparator(folder);
}
