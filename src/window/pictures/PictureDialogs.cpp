#include "window/pictures/PictureDialogs.h"

#include "window/pictures/FileNameIconProvider.h"
#include "window/pictures/PosterScaleDialog.h"

#include <QFileDialog>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImageWriter>
#include <QLocale>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {
// The common formats that this Qt writes, for the dialog's filter; any other suffix may still be typed.
QString imageFilter()
{
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QStringList patterns;
    for (const char* suffix : {"png", "jpg", "jpeg", "bmp", "tif", "tiff", "webp"}) {
        if (writable.contains(suffix)) {
            patterns.append(QStringLiteral("*.") + QLatin1String(suffix));
        }
    }
    return QStringLiteral("Immagini (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// Qt's widths of the detail view's columns are made for the English headings ("Size"), too narrow for others
// ("Dimensione"); each gets room for its heading and the sort mark at least.
void widenColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr || view->model() == nullptr) {
        return;
    }
    QHeaderView* header = view->header();
    const QFontMetrics metrics(header->font());
    constexpr int SortMarkAndMargins = 32;
    // The model writes the dates so, in the last column.
    const QString date = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    for (int column = 1; column < header->count(); ++column) {
        const QString heading = view->model()->headerData(column, Qt::Horizontal).toString();
        int needed = metrics.horizontalAdvance(heading) + SortMarkAndMargins;
        if (column == header->count() - 1) {
            needed = std::max(needed, view->fontMetrics().horizontalAdvance(date) + SortMarkAndMargins);
        }
        if (header->sectionSize(column) < needed) {
            header->resizeSection(column, needed);
        }
    }
}

// Below the other window where the screen has room, else above it, else beside it; centred on it the other way.
void placeBeside(QWidget& box, const QWidget* other)
{
    if (other == nullptr || !other->isVisible()) {
        return;
    }
    box.ensurePolished();
    box.adjustSize();
    constexpr int Gap = 8;
    const QRect avoid = other->frameGeometry();
    const QSize size = box.size() + QSize(Gap, Gap);
    const QScreen* screen = other->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    const int centredX = avoid.center().x() - box.width() / 2;
    const int centredY = avoid.center().y() - box.height() / 2;
    const QPoint places[] = {
        {centredX, avoid.bottom() + 1 + Gap},
        {centredX, avoid.top() - size.height()},
        {avoid.right() + 1 + Gap, centredY},
        {avoid.left() - size.width(), centredY},
    };
    for (const QPoint& place : places) {
        if (room.isNull() || room.contains(QRect(place, box.size()))) {
            box.move(place);
            return;
        }
    }
    box.move(places[0]);
}
}

QString PictureDialogs::chooseFile(QWidget* window, const QString& title, const QString& suggestedPath)
{
    return ChoosePictureFile(window, title, suggestedPath);
}

std::optional<int> PictureDialogs::chooseScale(QWidget* window, const FractalParameters& parameters)
{
    return ChoosePosterScale(window, parameters);
}

void PictureDialogs::tell(QWidget* window, const QString& title, const QString& message)
{
    QMessageBox::warning(window, title, message);
}

void PictureDialogs::tellBeside(QWidget* window, const QWidget* other, const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, window);
    placeBeside(box, other);
    box.exec();
}

QString ChoosePictureFile(QWidget* window, const QString& title, const QString& suggestedPath)
{
    // Used only where the platform has no file dialog of its own and Qt's is shown; it outlives the dialog.
    FileNameIconProvider entries;
    QFileDialog dialog(window, title);
    dialog.setObjectName(QStringLiteral("PictureFileDialog"));
    dialog.setIconProvider(&entries);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({imageFilter(), QStringLiteral("Tutti i file (*)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    const QFileInfo suggested(suggestedPath);
    dialog.setDirectory(suggested.absolutePath());
    dialog.selectFile(suggested.fileName());
    widenColumns(dialog);
    // Room for the columns of the detail view beside the list of places.
    const QSize roomy(760, 460);
    dialog.resize(dialog.size().expandedTo(roomy).boundedTo(
        window != nullptr && window->screen() != nullptr ? window->screen()->availableSize() : roomy));
    // The dialog gives the focus to its list of files when it opens; the name is what the user changes.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            field->setFocus();
            field->selectAll();
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}
