#pragma once
#include "knobjects/shared/properties/AllPropertyRecords.h"
#include "knobjects/shared/properties/PropertiesManager.h"

// A manager (PropertiesManager or a class derived from it) that builds the
// shared record classes themselves, for tools, tests and programs without
// client records of their own.  The manager's typed store builds the shared
// classes unless told otherwise, so nothing is added here; the name stays for
// the managers that spell it.
template <class Base = PropertiesManager>
class SharedPropertiesManager : public Base {
public:
    using Base::Base;
};
