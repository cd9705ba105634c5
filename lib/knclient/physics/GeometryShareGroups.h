#pragma once
#include <cstdint>
#include <map>

#include "core/text/StringRef.h"

// The fixed table of geometry share groups: physics model names whose
// objects may share kit geometries.  Filled once by the factory.
void FillGeometryShareGroups(std::map<StringRef, int32_t>& groups);
