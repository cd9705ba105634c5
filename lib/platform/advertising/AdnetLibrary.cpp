/*
 * Gives two ready answers to one advertising interface: an offline form that refuses requests, and
 * a scripted form that plays back what a caller has set up beforehand. The offline calls here
 * share no state; they blank their outputs and fail. In the scripted form each operation first
 * writes a line to the call record, then answers from queues and maps keyed by handle. A handle
 * found by element name selects a rotation of creatives, and a creative taken from that rotation
 * selects its id, type, name and bytes.
 */
#include "platform/advertising/AdnetLibrary.h"

#include <algorithm>

namespace adnet {

namespace {

// The next scripted answer, or the default when none is left.
int32_t Take(std::deque<int32_t>& queue, int32_t fallback) {
    // An answer is used up once given, so a queue holding 11 yields 11 on the first call and the
    // fallback on the second.
    if (queue.empty()) {
        return fallback;
    }
    const int32_t value = queue.front();
    queue.pop_front();
    return value;
}

}  // namespace

// --- offline -----------------------------------------------------------------

int32_t OfflineAdnetLibrary::GetStatus(uint32_t, int32_t& status) {
    // The outputs are cleared even though the call fails, so a caller that reads them without
    // checking the result finds zero and not an uninitialised value.
    status = 0;
    return kFailed;
}

int32_t OfflineAdnetLibrary::GetInventoryElementHandle(const std::string&, uint32_t& handle) {
    handle = 0;
    return kFailed;
}

int32_t OfflineAdnetLibrary::GetCurrentCrexForInventoryElement(uint32_t, uint32_t& creative) {
    creative = 0;
    return kFailed;
}

int32_t OfflineAdnetLibrary::GetNextCrexForInventoryElement(uint32_t, uint32_t& creative) {
    creative = 0;
    return kFailed;
}

int32_t OfflineAdnetLibrary::GetBinaryData(uint32_t, const uint8_t*& data, uint32_t& size) {
    data = nullptr;
    size = 0;
    return kFailed;
}

// --- scripted ----------------------------------------------------------------

uint32_t ScriptedAdnetLibrary::OpenZone(const std::string& zone) {
    calls.push_back("OpenZone " + zone);
    return zoneHandle;
}

int32_t ScriptedAdnetLibrary::NetUpdate() {
    calls.emplace_back("NetUpdate");
    return Take(netUpdateResults, kOk);
}

int32_t ScriptedAdnetLibrary::GetStatus(uint32_t handle, int32_t& status) {
    calls.push_back("GetStatus " + std::to_string(handle));
    // Both queues advance on each call, even when the scripted result is a failure, so a script
    // needs to line up its results and statuses call by call. Indexing statuses also creates an
    // empty queue for a handle not seen before.
    const int32_t result = Take(getStatusResults, kOk);
    status = Take(statuses[handle], kStatusComplete);
    return result;
}

int32_t ScriptedAdnetLibrary::GetInventoryElementHandle(const std::string& element,
                                                        uint32_t& handle) {
    calls.push_back("GetInventoryElementHandle " + element);
    // Uses find and not the index operator, so asking for an unknown name doesn't add it to the
    // script.
    const auto found = elements.find(element);
    if (found == elements.end()) {
        handle = 0;
        return kFailed;
    }
    handle = found->second;
    return kOk;
}

int32_t ScriptedAdnetLibrary::GetCurrentCrexForInventoryElement(uint32_t element,
                                                                uint32_t& creative) {
    calls.push_back("GetCurrentCrexForInventoryElement " + std::to_string(element));
    // The current creative is removed from the same queue that the next-creative call reads. With
    // a rotation of 5, 6 this call gives 5 and a following call for the next gives 6; a further
    // call of either kind reports no creative.
    std::deque<uint32_t>& queue = rotations[element];
    if (queue.empty()) {
        creative = 0;
        return kNoCreativeExecution;
    }
    creative = queue.front();
    queue.pop_front();
    return kOk;
}

int32_t ScriptedAdnetLibrary::GetNextCrexForInventoryElement(uint32_t element, uint32_t& creative) {
    calls.push_back("GetNextCrexForInventoryElement " + std::to_string(element));
    std::deque<uint32_t>& queue = rotations[element];
    if (queue.empty()) {
        creative = 0;
        return kNoCreativeExecution;
    }
    creative = queue.front();
    queue.pop_front();
    return kOk;
}

uint32_t ScriptedAdnetLibrary::GetID(uint32_t creative) {
    calls.push_back("GetID " + std::to_string(creative));
    const auto found = creatives.find(creative);
    return found == creatives.end() ? 0 : found->second.id;
}

int32_t ScriptedAdnetLibrary::GetCrex(uint32_t creative) {
    calls.push_back("GetCrex " + std::to_string(creative));
    // A scripted result wins even for an unknown creative. With the queue empty, the answer
    // depends on whether the creative exists in the script.
    return Take(crexResults, creatives.count(creative) != 0 ? kOk : kInvalidParameter);
}

int32_t ScriptedAdnetLibrary::GetBinaryData(uint32_t creative, const uint8_t*& data,
                                            uint32_t& size) {
    calls.push_back("GetBinaryData " + std::to_string(creative));
    const auto found = creatives.find(creative);
    if (found == creatives.end()) {
        data = nullptr;
        size = 0;
        return kFailed;
    }
    // The caller gets a view into the script's own vector, not a copy. It holds until that
    // creative is erased or its data is changed.
    data = found->second.data.data();
    size = static_cast<uint32_t>(found->second.data.size());
    return kOk;
}

int32_t ScriptedAdnetLibrary::GetType(uint32_t creative) {
    calls.push_back("GetType " + std::to_string(creative));
    const auto found = creatives.find(creative);
    return found == creatives.end() ? 0 : found->second.type;
}

const char* ScriptedAdnetLibrary::GetName(uint32_t creative) {
    calls.push_back("GetName " + std::to_string(creative));
    const auto found = creatives.find(creative);
    // An empty name counts as no name. A non-null answer points into the stored string, so it
    // lasts only while that string is left alone.
    if (found == creatives.end() || found->second.name.empty()) {
        return nullptr;
    }
    return found->second.name.c_str();
}

int32_t ScriptedAdnetLibrary::UpdateInventoryElement(uint32_t element, uint32_t creative,
                                                     const Impression& impression) {
    calls.push_back("UpdateInventoryElement " + std::to_string(element) + " " +
                    std::to_string(creative));
    // The impression is kept before the result is chosen, so a scripted failure still leaves its
    // record.
    impressions.push_back(impression);
    return Take(updateResults, kOk);
}

int32_t ScriptedAdnetLibrary::CountCalls(const std::string& name) const {
    // Matches a whole call or its leading words. The added space stops partial matches: "GetStatus
    // 3" counts the call for handle 3 but not the one for 31, while "GetStatus" counts both.
    return static_cast<int32_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
        return call == name || call.rfind(name + " ", 0) == 0;
    }));
}

}  // namespace adnet
