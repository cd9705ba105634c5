#pragma once
// The implant and battle-frame name tables live with the object model, which
// needs them below the message layer.
#include "knobjects/shared/avatar/ImplantNameTable.h"
