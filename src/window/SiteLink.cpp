#include "window/SiteLink.h"

#include "files/QuietLibraries.h"

#include <QDesktopServices>
#include <QUrl>

QString SiteAddress()
{
    return QStringLiteral(ICEBERG_SITE_ADDRESS);
}

QString SiteHost()
{
    return QStringLiteral(ICEBERG_SITE_HOST);
}

QString PageAddress()
{
    return SiteAddress() + QStringLiteral("/FRATTALI/iceberg.htm");
}

void OpenPage()
{
    OpenAddress(PageAddress());
}

void OpenAddress(const QString& address)
{
    // A page that cannot be opened is not reported, and Qt would otherwise print its own complaint.
    const QuietLibraries quiet;
    // The desktop service starts the browser directly, without a shell that could read the address as commands.
    QDesktopServices::openUrl(QUrl(address));
}
