#pragma once

class PropertiesManager;

// From this call on, the manager builds the client record class wherever a
// shared one is asked for: object types' records (generic, avatar, item,
// weapon, armour) and the mount point and zone records that the vehicle and
// building records make.  The session's object manager calls it when it is
// made; the per-kind caches and the class choice build on it.
void UseClientRecordClasses(PropertiesManager& manager);
