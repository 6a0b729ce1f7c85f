/*
 * Turns a command into an address and hands it to the system or to the replacement function.
 */
#include "widgets/OpenURL.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QString&, const QUrl&)>& handOverSeam()
{
    static std::function<bool(const QString&, const QUrl&)> f;
    return f;
}
} // namespace

QUrl TMisc::ToUrl(const QString& sCommand)
{
    QString text = sCommand;
    // The length check keeps a lone quote from counting as both opening and closing one.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.sliced(1, text.size() - 2);
    if (text.isEmpty())
        return {};

    // A scheme of one letter is a drive, not an address.
    const QUrl url(text, QUrl::TolerantMode);
    // "mailto:" has a scheme of six letters and stays an address; "C:/a.txt" has one and "a.txt"
    // none, so both become file addresses.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(text);
}

bool TMisc::Open(const QString& sCommand)
{
    const QUrl url = ToUrl(sCommand);
    if (handOverSeam())
        return handOverSeam()(sCommand, url);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void TMisc::setHandOverForTests(std::function<bool(const QString&, const QUrl&)> handOver)
{
    handOverSeam() = std::move(handOver);
}
