#include "HelperThread.h"

#include <algorithm>
#include <atomic>

namespace {
// How long the helper watches for work while a job is entered: a few columns of the iceberg, so that it is
// awake when the drawing thread comes back from a yield.
constexpr std::chrono::microseconds JobWatch{2000};

std::atomic<bool>& Wanted()
{
    static std::atomic<bool> wanted{std::thread::hardware_concurrency() >= 2};
    return wanted;
}

void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
}

HelperThread* HelperThread::instance()
{
    if (!Wanted().load()) {
        return nullptr;
    }
    static HelperThread helper;
    return &helper;
}

void HelperThread::use(bool use)
{
    Wanted().store(use);
}

HelperThread::HelperThread()
    : thread_([this] { serve(); })
{
}

HelperThread::~HelperThread()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        announce();
    }
    thread_.join();
}

void HelperThread::enter(Job* job)
{
    jobs_.push_back(job);
    announce();
}

void HelperThread::leave(Job* job)
{
    std::erase(jobs_, job);
}

void HelperThread::announce()
{
    changes_.fetch_add(1, std::memory_order_release);
    changed_.notify_all();
}

void HelperThread::waitForChange(std::unique_lock<std::mutex>& lock, std::chrono::microseconds watch)
{
    const std::uint64_t seen = changes_.load(std::memory_order_relaxed);
    lock.unlock();
    const auto watchEnd = std::chrono::steady_clock::now() + watch;
    for (int look = 1;; ++look) {
        if (changes_.load(std::memory_order_acquire) != seen) {
            lock.lock();
            return;
        }
        CpuRelax();
        if (look % 64 == 0 && std::chrono::steady_clock::now() > watchEnd) {
            break;
        }
    }
    lock.lock();
    changed_.wait(lock, [&] { return changes_.load(std::memory_order_relaxed) != seen; });
}

void HelperThread::serve()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        Job* const job = jobs_.empty() ? nullptr : jobs_.back();
        if (job == nullptr || !job->helpOnce(lock)) {
            // Without a job there is nothing to watch for.
            waitForChange(lock, job != nullptr ? JobWatch : std::chrono::microseconds(0));
        }
    }
}
