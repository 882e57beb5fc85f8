// Loaded with LD_PRELOAD into a program under test: pthread_create succeeds only as many times as
// ICEBERG_THREADS_GIVEN says, and fails with EAGAIN after that, as a limit on processes or memory makes it fail at
// whatever count the system reaches. Every thread counts, the program's, Qt's and the libraries'.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {
using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
std::atomic<int> given{0};
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                              void* argument)
{
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (const char* limit = std::getenv("ICEBERG_THREADS_GIVEN"); limit != nullptr && given++ >= std::atoi(limit)) {
        return EAGAIN;
    }
    return real(thread, attributes, run, argument);
}
