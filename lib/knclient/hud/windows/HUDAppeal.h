#pragma once
#include <cstdint>
#include <string>

#include "ui/UIEventCallback.h"

class UIButton;
class UIPage;
class UIText;

// What the appeal address with a query carries about the player.  Every
// value comes from the server or from players (names), so each is
// percent-encoded before it joins the address.
struct AppealFacts {
    std::string base;
    std::string sessionKey;
    uint32_t account = 0;
    std::string server;
    std::string character;
    uint32_t battleRank = 0;
    std::string empire;  // "NE" for a neutral avatar
    std::string sex;     // empty when unknown
    std::string outfit;  // no key when empty
    std::string zone;    // no key when empty
};

// The appeal dialog of the "Dialogs" page: a text that explains the appeal
// and a button that opens the operator's appeal page in the web browser.
// One exists at a time, from ShowAppealDialog until its page hides.
class HUDAppeal : public UIEventCallback {
public:
    // Addresses longer than this are not opened (never cut: a cut address
    // could drop or change a key).
    static constexpr size_t kMaxAddress = 1023;

    HUDAppeal();
    ~HUDAppeal() override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

    // The address the button opens; false (nothing in `out`) when the game
    // properties hold none or it would be too long.
    bool GetAddress(std::string& out) const;
    // The base address followed by the query of the facts, every value
    // percent-encoded; false when the result passes kMaxAddress.
    static bool BuildQueryAddress(const AppealFacts& facts, std::string& out);
    // RFC 3986: letters, digits and "-._~" stay, every other byte is %XX.
    static std::string PercentEncode(const std::string& text);
    // Whether the account flags ask for the "_rus" addresses (bit 3 of the
    // second byte).
    static bool UsesRusAddresses(uint16_t accountFlags) { return (accountFlags & 0x0800) != 0; }
    // The 16-bit account flags the server sent for this session.
    static void SetAccountFlags(uint16_t flags) { AccountFlags() = flags; }
    static uint16_t GetAccountFlags() { return AccountFlags(); }

    UIPage* GetPage() const { return mPage; }
    UIText* GetText() const { return mText; }
    UIButton* GetLaunchButton() const { return mLaunch; }

private:
    static uint16_t& AccountFlags() {
        static uint16_t flags = 0;
        return flags;
    }
    UIPage* mPage = nullptr;
    UIText* mText = nullptr;
    UIButton* mLaunch = nullptr;
};

// Makes a new appeal dialog (ending a previous one) and shows its page.
void ShowAppealDialog();
// Ends the current appeal dialog, if any.
void CloseAppealDialog();
// The current appeal dialog, or null.
HUDAppeal* GetAppealDialog();
