#pragma once

// What the client outfit manager needs from the rest of the client: the
// world-server session, the player's character, the HUD's chat lines and
// outfit windows, the player's experience events and the wall clock.

#include <cstdint>
#include <string>
#include <vector>

class NetMessage;

class OutfitHost {
public:
    virtual ~OutfitHost() = default;

    // False without a session to send through.
    virtual bool SendMessage(NetMessage& message) = 0;
    // 0 without a player avatar.
    virtual uint32_t GetLocalCharacterId() = 0;
    // A system chat line from a string-table key; names are only arguments.
    virtual void PrintLocalized(const std::string& key, const std::vector<std::string>& args) {
        (void)key, (void)args;
    }
    // An outfit chat line (type 27) from the key's text, under the sender's
    // name.
    virtual void ShowOutfitNotification(const std::string& key, const std::u16string& sender,
                                        const std::vector<std::u16string>& args) {
        (void)key, (void)sender, (void)args;
    }
    virtual void RaiseExperienceEvent(const std::string& name) { (void)name; }
    // The outfit windows.
    virtual void ShowOutfitCreation() {}
    virtual void ShowOutfitInvitation(const std::u16string& name, const std::u16string& outfit) {
        (void)name, (void)outfit;
    }
    virtual void HideOutfitInvitation() {}
    virtual void HideOutfitWindow() {}
    virtual bool IsOutfitWindowShown() { return false; }
    virtual bool IsOutfitCreationShown() { return false; }
    virtual bool IsOutfitListShown() { return false; }
    virtual void RefreshSoldierManagement() {}
    // Wall-clock seconds since 1970.
    virtual uint32_t GetWallSeconds() { return 0; }
    // The mode of the name checks: 2 under the language "cn" (which allows
    // the Chinese characters), else 1.
    virtual int32_t GetNameValidationMode() { return 1; }
};
