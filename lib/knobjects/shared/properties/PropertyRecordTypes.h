#pragma once
#include <cstdint>
#include <typeindex>

#include "core/text/StringRef.h"

class GameObjectProperties;
class PropertiesManager;

// The one list of property record classes (PropertyRecordTypes.cpp): for
// each, the object classes whose records it holds and the classes its finder
// accepts.  Adding a record class takes its own files and one row there.
namespace property_record_types {

using GameObjectGetter = GameObjectProperties* (*)(PropertiesManager&, StringRef);

// The getter of the record class that holds objects of the class; null when
// no record class of the object family holds it.
GameObjectGetter GetterOfClass(uint32_t classId);
// The record class that holds objects of the class; typeid(void) for none.
std::type_index TypeOfClass(uint32_t classId);
// Whether the finder of the record class accepts a type of the object class.
bool FindsClass(std::type_index type, uint32_t classId);

}  // namespace property_record_types
