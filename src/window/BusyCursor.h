#pragma once

// The busy cursor over the program while a drawing runs: shown when the first drawing starts, taken away when
// the last nested one ends. The window stays usable, so the cursor is the arrow with a busy sign.
void ShowBusyCursor();
void EndBusyCursor();
