/*
 * Diverts https addresses from the desktop to a program start that fails, counting each request.
 */
#include "window_support/BrokenBrowser.h"

#include <QDesktopServices>
#include <QProcess>

BrokenBrowser::BrokenBrowser()
{
    // Qt looks open up by this name, so it must stay a slot.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

BrokenBrowser::~BrokenBrowser()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void BrokenBrowser::open(const QUrl& url)
{
    ++asked_;
    started_ = QProcess::startDetached(QStringLiteral("/nonexistent/browser"), {url.toString()});
}
