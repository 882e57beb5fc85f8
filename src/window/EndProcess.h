#pragma once

#include <functional>

class QObject;

// Ends the process at once with status 0, wherever it is called, also from inside a drawing that runs in a
// nested event loop and cannot be returned from: no destructors, no clean-up but the last words given below, the
// output streams flushed and the temporary files of pictures being written taken away.
[[noreturn]] void EndProcess();

// A last word of owner's, said by EndProcess while owner lives; it must be bounded to a few milliseconds. From the
// event thread.
void AtEndProcess(QObject* owner, std::function<void()> last);
