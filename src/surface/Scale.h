#pragma once

// The scale K of a picture: K times larger and K times denser than the window's. The window draws at 1.
constexpr int MinScale = 1;
constexpr int MaxScale = 16;
