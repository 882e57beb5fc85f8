#pragma once

#include <QString>

// The program's page on its author's web site, set when the program is built.
QString SiteAddress(); // scheme and host, no trailing slash
QString SiteHost(); // the host part of SiteAddress
QString PageAddress();

// Asks the desktop to show PageAddress, or another address, in the user's browser. Whether that worked is not
// looked at.
void OpenPage();
void OpenAddress(const QString& address);
