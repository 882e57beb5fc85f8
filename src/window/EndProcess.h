#pragma once

// Ends the process at once with status 0, wherever it is called, also from inside a drawing that runs in a
// nested event loop and cannot be returned from: no destructors, no clean-up but the output streams flushed and
// the temporary files of pictures being written taken away.
[[noreturn]] void EndProcess();
