#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <utility>

// Stands in for the desktop's browser: while it lives, every https address the program opens is recorded
// here instead of being shown.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    const QList<QUrl>& opened() const { return opened_; }
    // Called inside the program's opening of each address, before the opening returns.
    void setWhileOpening(std::function<void()> call) { whileOpening_ = std::move(call); }

public slots:
    void open(const QUrl& url);

private:
    QList<QUrl> opened_;
    std::function<void()> whileOpening_;
};
