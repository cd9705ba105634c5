/*
 * Checks the client's world against the server's and reports where they differ. A report is built
 * over several messages: one opens a record with the server's checksum, others add object entries,
 * and the last prints the result and uses up the record. The record is held by the game between
 * messages, so entries or a print request without an opening message do nothing. A separate
 * message compares the checksum of the type names, and a mismatch there ends the session and
 * returns the player to server selection.
 */
#include <strings.h>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "knclient/game/links/SyncRecord.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {

constexpr const char* kRule = "======================================\n";
// Objects the server also knows carry the state flag 0x200.
constexpr uint32_t kFlagServerObject = GameObject::kFlagAuxState;

// Allows for small differences by comparing each axis alone, with a limit of one unit that isn't
// included: 10.0 and 10.9 count as the same, 10.0 and 11.0 don't.
bool SamePlace(const Vector3d& local, const float server[3]) {
    return std::fabs(local.x - server[0]) < 1.0f && std::fabs(local.y - server[1]) < 1.0f &&
           std::fabs(local.z - server[2]) < 1.0f;
}

}  // namespace

void GameMessageReceiver::OnSync(const SyncMessage& message) {
    switch (message.GetKind()) {
        case SyncMessage::kBegin:
            // Replaces a record still open, so entries of an unfinished report don't leak into the
            // new one.
            mGame.mSyncRecord = std::make_unique<SyncRecord>();
            mGame.mSyncRecord->mServerChecksum = message.GetValue();
            break;
        case SyncMessage::kRecords:
            // Entries without a started report have nothing to join.
            if (mGame.mSyncRecord != nullptr) {
                // Appends, since the entries may be spread over several messages.
                mGame.mSyncRecord->mEntries.insert(mGame.mSyncRecord->mEntries.end(),
                                                   message.GetRecords().begin(),
                                                   message.GetRecords().end());
            }
            break;
        case SyncMessage::kReport:
            if (mGame.mSyncRecord != nullptr) {
                mGame.Commands().PrintSyncReport();
            }
            break;
        case SyncMessage::kDataChecksum:
            // The connection is reset before the world state is cleared, and the server selection
            // comes last. The host is tested at each use, so the world is cleared even without
            // one.
            if (mGame.mObjectManager != nullptr &&
                message.GetValue() != mGame.mObjectManager->GetTypeNamesChecksum()) {
                if (mGame.mHost != nullptr) {
                    mGame.mHost->ResetWorldConnection();
                }
                mGame.ResetWorldState();
                if (mGame.mHost != nullptr) {
                    mGame.mHost->ShowServerSelection("@InvalidDataChecksumMessage");
                }
            }
            break;
        default:
            break;
    }
}

// Needs an open record, which the caller has checked. The summary goes to chat, and the object
// lists follow only when the checksums differ.
void KorvaneGameCommands::PrintSyncReport() {
    // Taking the record out of the game leaves none open, so a second print request does nothing
    // until a new report begins.
    std::unique_ptr<SyncRecord> record = std::move(mGame.mSyncRecord);
    // Without an object manager the local checksum counts as 0.
    uint32_t local =
        mGame.mObjectManager != nullptr ? mGame.mObjectManager->ComputeMapObjectChecksum() : 0;
    bool valid = local == record->mServerChecksum;
    auto print = [this](const std::string& text) {
        if (mGame.mHost != nullptr) {
            mGame.mHost->PrintChat(text);
        }
    };
    // Each report section opens with a rule line and its title.
    auto ruled = [](const char* title) {
        std::string text = kRule;
        text += title;
        return text;
    };
    std::string summary = ruled("Sync Message\nServer Checksum = ");
    summary += std::to_string(record->mServerChecksum);
    summary += "\nLocal Checksum = ";
    summary += std::to_string(local);
    summary += valid ? "\nChecksum Valid\n" : "\nChecksum Failed";
    print(summary);
    if (!valid && mGame.mObjectManager != nullptr) {
        print(ruled("Out of Sync Object Report\nKey: ( local - server )\n"));
        auto report = [&](const char* line) {
            // The line holds server-sent names: it is an argument, not a format.
            KorvaneGame::LogError("Sync", "%s", line);
            print(line);
        };
        char line[1024];
        // Holds every guid the server listed, matching or not, so that the second pass can pick
        // out the objects it left out.
        std::set<uint16_t> reported;
        for (const SyncObjectRecord& entry : record->mEntries) {
            reported.insert(entry.mGuid);
            const GameObject* object = mGame.mObjectManager->GetObject(entry.mGuid);
            if (object == nullptr) {
                // snprintf cuts a line that is too long to fit the buffer and still ends it with a
                // null, so a long name can't overrun it.
                std::snprintf(line, sizeof(line),
                              "Name( %s ) MapGuid( %d ) Guid( %d ) GOT( %d ) POS( %.1f, %.1f, "
                              "%.1f ) ONLY ON SERVER\n",
                              entry.mName.c_str(), static_cast<int>(entry.mMapGuid), entry.mGuid,
                              static_cast<int>(entry.mTypeId), entry.mPosition[0],
                              entry.mPosition[1], entry.mPosition[2]);
                report(line);
                continue;
            }
            const char* name = object->GetClassName().c_str();
            const Vector3d& at = object->GetPosition();
            // The name is compared without regard to case, and the position within the tolerance
            // above. Type, map id and guid must be equal.
            bool same = strcasecmp(name, entry.mName.c_str()) == 0 &&
                        object->GetTypeId() == entry.mTypeId &&
                        object->GetMapId() == entry.mMapGuid && object->GetGuid() == entry.mGuid &&
                        SamePlace(at, entry.mPosition);
            // An entry without a name is not reported for an object the client has, even when
            // other values differ. Its guid is already in the set, so the second pass skips it
            // too.
            if (same || entry.mName.empty()) {
                continue;
            }
            std::snprintf(line, sizeof(line),
                          "Name( %s - %s ) MapGuid( %d - %d ) Guid( %d - %d ) GOT( %d - %d ) POS( "
                          "%.1f - %.1f, %.1f - %.1f, %.1f - %.1f )\n",
                          name, entry.mName.c_str(), static_cast<int>(object->GetMapId()),
                          static_cast<int>(entry.mMapGuid), object->GetGuid(), entry.mGuid,
                          static_cast<int>(object->GetTypeId()), static_cast<int>(entry.mTypeId),
                          at.x, entry.mPosition[0], at.y, entry.mPosition[1], at.z,
                          entry.mPosition[2]);
            report(line);
        }
        // Starts at 1 because guid 0 means no guid. The counter is wider than a guid, so it can
        // pass 65535 without wrapping back to 0.
        for (uint32_t guid = 1; guid < GameObjectManager::kGuidTableSize; ++guid) {
            const GameObject* object = mGame.mObjectManager->GetObject(static_cast<uint16_t>(guid));
            // Objects without the server flag exist on the client alone by design, so their
            // absence from the server's list is no mismatch.
            if (object == nullptr || !object->TestFlag(kFlagServerObject) ||
                reported.count(static_cast<uint16_t>(guid)) != 0) {
                continue;
            }
            const Vector3d& at = object->GetPosition();
            std::snprintf(line, sizeof(line),
                          "Name( %s ) MapGuid( %d ) Guid( %d ) GOT( %d ) POS( %.1f, %.1f, %.1f ) "
                          "ONLY ON CLIENT\n",
                          object->GetClassName().c_str(), static_cast<int>(object->GetMapId()),
                          object->GetGuid(), static_cast<int>(object->GetTypeId()), at.x, at.y,
                          at.z);
            report(line);
        }
    }
    // Printed after a valid checksum as well, so each report has an end line.
    print(ruled("End Report \n"));
}
