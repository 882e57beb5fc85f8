#pragma once

#include "tools/IndexedPicture.h"

// The window's icon at one size (32 or 16 pixels): a cyan six-armed snowflake, each arm with small side
// branches, outlined in dark blue on a transparent background, in the sixteen standard colours.
IndexedPicture RenderSnowflakeIcon(int size);
