/*
 * Collects https addresses in a list from construction until destruction.
 */
#include "window_support/UrlRecorder.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void UrlRecorder::open(const QUrl& url)
{
    // Appended first, so the callback already finds this address in opened().
    opened_.append(url);
    if (whileOpening_) {
        whileOpening_();
    }
}
