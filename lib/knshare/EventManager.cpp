/*
 * Collects experience events from game object records and answers lookups by event name. Build
 * empties the catalogue and hands each record to AddRecord, which gathers the keys into a local
 * Event and stores it only once the whole record has passed. A rejected record therefore leaves
 * nothing behind.
 */
#include "knshare/EventManager.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/Services.h"
#include "core/files/Resource.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/EmpireNames.h"

EventManager* EventManager::Get() {
    return &Services::Require<EventManager>();
}

void EventManager::DestroyInstance() {
    Services::Destroy<EventManager>();
}

EventManager::~EventManager() = default;

void EventManager::Build() {
    Build(PropertiesManager::GetGameObjectsDatabase());
}

void EventManager::Build(const Resource* resource) {
    Clear();
    if (resource == nullptr) {
        return;
    }
    for (const auto& entry : resource->GetRecords()) {
        // The result is ignored, so a rejected record is skipped and the rest still load.
        AddRecord(entry.second->GetProperties());
    }
}

bool EventManager::AddRecord(const PropertyMap& properties) {
    bool active = false;
    Event event;
    for (const auto& property : properties) {
        // front() on an empty vector is undefined, so a key without values is passed over.
        if (property.second.empty()) {
            continue;
        }
        const char* key = property.first.c_str();
        const StringRef value = property.second.front();
        if (std::strncmp(key, "xp_", 3) == 0) {
            if (strcasecmp(key, "xp_active") == 0) {
                active = strcasecmp(value.c_str(), "true") == 0;
            } else if (strcasecmp(key, "xp_event") == 0) {
                event.name = value;
            } else if (strcasecmp(key, "xp_checklist_description") == 0) {
                event.checklistDescription = value;
            } else if (strcasecmp(key, "xp_message") == 0) {
                event.message = value;
            } else if (strcasecmp(key, "xp_empire") == 0) {
                event.empire = EmpireFromCode(value.c_str());
            }
        } else if (strcasecmp(key, "expansion") == 0) {
            // Starts at 1 so that text without a number doesn't drop the record.
            unsigned int expansion = 1;
            if (std::sscanf(value.c_str(), "%u", &expansion) == 1 && expansion == 0) {
                return false;
            }
        }
    }
    // Tested after the loop because the keys arrive in the map's order, not in one that puts
    // xp_active first.
    if (!active || event.name.IsNull() || event.checklistDescription.IsNull() ||
        event.message.IsNull()) {
        return false;
    }
    return mEvents.emplace(event.name, event).second;
}

bool EventManager::IsValidEvent(StringRef name) const {
    if (mEvents.count(name) != 0) {
        return true;
    }
    const char* text = name.c_str();
    // A substring test, so "my_map_1" passes without being in the catalogue, while FindEvent can
    // still return null for it.
    return text != nullptr && (std::strstr(text, "xpe_") != nullptr || std::strstr(text, "map"));
}

const EventManager::Event* EventManager::FindEvent(StringRef name) const {
    auto it = mEvents.find(name);
    return it == mEvents.end() ? nullptr : &it->second;
}
