#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's browser: while it lives, every https address the program opens is recorded
// here instead of being shown.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    const QList<QUrl>& opened() const { return opened_; }

public slots:
    void open(const QUrl& url);

private:
    QList<QUrl> opened_;
};
