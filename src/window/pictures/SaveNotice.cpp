/*
 * Shows a short text over the bottom left of a widget and hides it after a while. Each widget has
 * one label, made at the first notice, found again by its name and reused.
 */
#include "window/pictures/SaveNotice.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace {
const QString NoticeName = QStringLiteral("SaveNotice");
constexpr int Margin = 6;
}

void ShowSaveNotice(QWidget* over, const QString& path, bool unfinished)
{
    QString text = QStringLiteral("Salvata in %1").arg(QDir::toNativeSeparators(path));
    if (unfinished) {
        text += QStringLiteral(" (disegno in corso)");
    }
    ShowNotice(over, text);
}

void ShowNotice(QWidget* over, const QString& text)
{
    auto* notice = over->findChild<QLabel*>(NoticeName, Qt::FindDirectChildrenOnly);
    if (notice == nullptr) {
        notice = new QLabel(over);
        notice->setObjectName(NoticeName);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 200); color: white;"
                                             " border: 1px solid rgb(160, 160, 160); padding: 3px 6px; }"));
        auto* timer = new QTimer(notice);
        timer->setObjectName(QStringLiteral("SaveNoticeTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, notice, &QWidget::hide);
    }
    // The 16 covers the style's padding and border, 14 pixels across: a widget 613 wide leaves 585
    // for the text. Eliding in the middle keeps the file name at the end of a path.
    const int room = over->width() - 2 * Margin - 16;
    notice->setText(QFontMetrics(notice->font()).elidedText(text, Qt::ElideMiddle, room));
    notice->setToolTip(text);
    notice->adjustSize();
    notice->move(Margin, over->height() - notice->height() - Margin);
    notice->show();
    notice->raise();
    // Starting a running timer begins it anew: a notice that comes 3 s after another stays its
    // full 4 s.
    notice->findChild<QTimer*>()->start(NoticeDuration);
}
