#pragma once
// The vehicle mount zone is one of the mount zone family.
#include "knobjects/shared/vehicles/MountZone.h"
