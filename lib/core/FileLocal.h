#pragma once

// The unity builds' per-file helper namespace lives with the lowest layer, so
// the platform files can use it too; the code above keeps this name.
#include "platform/FileLocal.h"
