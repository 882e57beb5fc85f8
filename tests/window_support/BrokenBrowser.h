#pragma once

#include <QObject>
#include <QUrl>

// Stands in for a desktop whose browser is configured but cannot be started: while it lives, every https address
// the program opens goes to a browser program that does not exist.
class BrokenBrowser : public QObject {
    Q_OBJECT
public:
    BrokenBrowser();
    ~BrokenBrowser() override;

    int asked() const { return asked_; }
    // Whether the last start of the browser worked.
    bool started() const { return started_; }

public slots:
    void open(const QUrl& url);

private:
    int asked_ = 0;
    bool started_ = false;
};
