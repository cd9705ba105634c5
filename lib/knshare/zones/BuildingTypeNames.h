#pragma once
#include <cstdint>
#include <map>

#include "core/text/StringRef.h"

// Building types 1..54 of map objects, by the object's type name; 0 means no
// building, 55 stands for an object without building information.
constexpr int32_t kNoBuildingInformation = 55;

// Fills map with the 61 type names of the building-type table (the zone data
// manager's name-to-building-type map).
void FillBuildingTypeNames(std::map<StringRef, int32_t>& map);

// The sanctuary shuttle rename: in zones 11, 12 and 13 a map object of the
// zone's orbital building type gets the name of the orbital station building
// it stands for; every other object keeps its name.
void MapShuttleBuildingName(int32_t zone, StringRef typeName, StringRef& objectName);
