#include "Frmice.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/iceberg.ico")));
    Frmice frmice;
    frmice.show();
    return application.exec();
}
