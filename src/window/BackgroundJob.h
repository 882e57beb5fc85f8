#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <system_error>
#include <thread>

// The shape of every long job of the window (a poster, a journey's export): its work runs on a thread of its own,
// off the event thread, looks at the job's stop flag and reports its progress; its end, with the failure the work
// gives, is told once on the event thread. A thread that the system does not give is such a failure too, told as
// the end of a job that did not start, so that the job's owner closes what it opened for it.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    // Runs on the job's thread; returns the failure in Italian, empty when done or stopped.
    using Work = std::function<QString(const std::atomic<bool>& stop, std::atomic<double>& progress)>;
    // Starts a thread that runs the function, or throws std::system_error when none can be had; a test may replace
    // it with setThreadStarter.
    using ThreadStarter = std::function<std::thread(std::function<void()> run)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // A job still running is stopped and waited for.
    ~BackgroundJob() override;

    // Once per job.
    void start(Work work);
    void stop() { stop_ = true; }
    bool stopped() const { return stop_; }
    bool running() const { return thread_.joinable(); }
    double progress() const { return progress_; } // 0 to 1

    // For every job started afterwards; an empty one restores std::thread.
    static void setThreadStarter(ThreadStarter starter);

signals:
    // On the event thread, once; failure is empty when the work was done or stopped.
    void ended(const QString& failure);

private:
    void thread_Ended(const QString& failure);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<double> progress_{0.0};
};
