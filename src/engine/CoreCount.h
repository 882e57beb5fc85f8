#pragma once

// The cores this process may use, an affinity mask (taskset) included, and at least 1: the one count that every
// parallel piece of the programs is sized by, Qt's and libavcodec's threads included.
int CoreCount();
