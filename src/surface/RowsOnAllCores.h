#pragma once

#include <functional>

// Calls drawRow for every row from 0 to rows - 1, on the calling thread and up to one more thread a core, each
// taking the next row not yet taken. For pictures whose every pixel is a function of its place alone (the moon
// and the map at a scale): the same pixels on any number of threads. Where no thread can be started, the calling
// thread draws every row.
void DrawRowsOnAllCores(int rows, const std::function<void(int row)>& drawRow);
