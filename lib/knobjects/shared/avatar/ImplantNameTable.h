#pragma once

// The names of implants (numbers 0..9) and battle-frame variants (0..8) that
// messages and screens refer to by number.

#include "core/text/StringRef.h"

// The interned implant name of a number 0..9; the null name otherwise.
StringRef ImplantNameFromType(int type);
// The number of an implant name, or -1 when it is not an implant.
int ImplantTypeFromName(StringRef name);
// The interned battle-frame variant name of a frame type 0..8; the null name otherwise.
StringRef BattleFrameNameFromType(int type);
