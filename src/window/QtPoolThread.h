#pragma once

// Qt's painter and its conversions of large pictures spread their work over Qt's global thread pool and wait for it
// (Qt 6.4). A pool thread that the system refuses is never run, yet counted as running: every such wait, and the
// pool's end at the process's, then lasts for good, and a limit on processes or memory may refuse a thread at any
// count. The window gives the pool its one thread before anything else starts one, and the pool keeps it and starts
// no other, so that a limit reached later binds only the engine's workers, which make do with the threads they get.
// False when the system gave no thread: the window cannot paint, and ends.
bool StartQtPoolThread();
