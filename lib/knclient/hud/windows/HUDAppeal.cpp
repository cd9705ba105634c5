/*
 * Shows the appeal text and, on a button press, opens a web address built from the game properties
 * and, in query mode, from facts about the player. A single dialog object is held in a
 * function-local static; showing replaces it, and hiding its page destroys it. The text and the
 * button both read the game properties afresh, so neither depends on the other having run. A press
 * goes through GetAddress, which takes a stored address or gathers the facts and encodes them into
 * a query, and then through the https check before the browser is asked.
 */
#include "knclient/hud/windows/HUDAppeal.h"

#include <memory>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Returns a reference to the owning pointer itself, so callers can reset it, replace it or move
// the dialog out. It is null whenever no dialog exists.
std::unique_ptr<HUDAppeal>& Current() {
    static std::unique_ptr<HUDAppeal> current;
    return current;
}

// Null when there is no session, so every caller has to test it. The pointer is fetched anew on
// each call and not kept between events.
const GameProperties* Properties() {
    const SessionFace* game = HUDSession();
    return game != nullptr ? game->GetGameProperties() : nullptr;
}

bool UsesQuery(const GameProperties& properties) {
    return properties.TestGameFlag(GameProperties::kUseVaxo);
}

// The reference points into the given properties, so it must not outlive them. Account flags of
// 0x0900 pick the "_rus" address because bit 0x0800 is set; 0x0100 picks the other.
const std::string& PlainAddress(const GameProperties& properties) {
    return HUDAppeal::UsesRusAddresses(HUDAppeal::GetAccountFlags()) ? properties.appealUrlRus
                                                                     : properties.appealUrl;
}

const std::string& QueryBase(const GameProperties& properties) {
    return HUDAppeal::UsesRusAddresses(HUDAppeal::GetAccountFlags()) ? properties.vaxoAppealUrlRus
                                                                     : properties.vaxoAppealUrl;
}

// A failed conversion gives an empty string. For an outfit or zone the key is then left out of the
// query, while a character name is sent as an empty value.
std::string Narrow(const std::u16string& text) {
    std::string out;
    return ToNarrowString(text, out) ? out : std::string();
}

// What the world session and the player's avatar say about the player.
AppealFacts GatherFacts(const GameProperties& properties) {
    AppealFacts facts;
    facts.base = QueryBase(properties);
    // Stands in until an avatar supplies its own empire, so the query has a value even with no
    // avatar.
    facts.empire = EmpireCode(3);
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    if (KorvaneComm* world = host != nullptr ? host->GetWorldSession() : nullptr) {
        uint8_t token[KorvaneComm::kTokenSize] = {};
        world->GetSessionToken(token);
        // A text field: it ends at its first zero, or fills all 32 bytes.
        size_t length = 0;
        // The bound is tested before the byte is read, so a token with no zero never causes a read
        // past the array.
        while (length < sizeof token && token[length] != 0) {
            ++length;
        }
        facts.sessionKey.assign(reinterpret_cast<const char*>(token), length);
        facts.account = world->GetAccountNumber();
        const char* server = world->GetWorldServerName();
        facts.server = server != nullptr ? server : "";
    }
    const GameObject* object = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // The kind test is what makes the downcast valid; any other object leaves the character facts
    // at their defaults.
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar)) {
        const auto* avatar = static_cast<const Avatar*>(object);
        facts.character = Narrow(avatar->GetNameText());
        facts.battleRank = avatar->GetBattleRank();
        facts.empire = EmpireCode(avatar->GetEmpire());
        const char* sex = GetSexAbbreviation(avatar->GetSex());
        facts.sex = sex != nullptr ? sex : "";
        facts.outfit = Narrow(avatar->GetOutfitName());
    }
    const int32_t zone = game != nullptr ? game->GetZone() : 0;
    if (const char* key = GetZoneLabelKey(zone); key != nullptr && key[0] != '\0') {
        facts.zone = Narrow(StringTable::GetInstance().Lookup(key));
    }
    return facts;
}

}  // namespace FILE_LOCAL
}  // namespace

// With no page found, all three pointers stay null and the object listens to nothing. The text and
// the button may also be missing one by one, so later code tests each.
HUDAppeal::HUDAppeal() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    UIPage* root = ui != nullptr ? ui->GetPage() : nullptr;
    auto* dialogs =
        root != nullptr
            ? static_cast<UIPage*>(root->GetObjectFromPathTyped("Dialogs", UITypeId::Page))
            : nullptr;
    mPage = dialogs != nullptr
                ? static_cast<UIPage*>(dialogs->GetObjectFromPathTyped("Appeal", UITypeId::Page))
                : nullptr;
    if (mPage == nullptr) {
        return;
    }
    mText = static_cast<UIText*>(mPage->GetObjectFromPathTyped("Text", UITypeId::Text));
    mLaunch = static_cast<UIButton*>(mPage->GetObjectFromPathTyped("LaunchSite", UITypeId::Button));
    mPage->AddCallback(this);
    if (mLaunch != nullptr) {
        mLaunch->AddCallback(this);
    }
}

// Mirrors the constructor's registrations, so no widget keeps a pointer to a destroyed listener.
// The widgets are not owned, and they must still be alive here because they are called.
HUDAppeal::~HUDAppeal() {
    if (mPage != nullptr) {
        mPage->RemoveCallback(this);
    }
    if (mLaunch != nullptr) {
        mLaunch->RemoveCallback(this);
    }
}

void HUDAppeal::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage || mText == nullptr) {
        return;
    }
    const GameProperties* properties = FILE_LOCAL::Properties();
    std::u16string text;
    // In query mode the text is a fixed string, so the address with its session key is not
    // displayed.
    if (properties != nullptr && FILE_LOCAL::UsesQuery(*properties)) {
        StringTable::GetInstance().CopyString("@ZIDAppealInfo", text);
    } else {
        // The address goes in as the text's argument through the checked
        // formatter, so no character of it is read as markup.
        std::u16string address;
        (void)ToWideString(
            properties != nullptr ? FILE_LOCAL::PlainAddress(*properties) : std::string(), address);
        char16_t buffer[StringTable::kBufferSize] = {};
        // A refused format leaves the text as stored.
        (void)StringTable::GetInstance().Format(buffer, StringTable::kBufferSize, "@AppealInfo",
                                                address.c_str());
        text = buffer;
    }
    mText->SetText(text);
}

void HUDAppeal::OnHide(UIWidget* widget) {
    // The comparison with the current dialog keeps an object that has already been released or
    // replaced from closing its successor.
    if (widget != nullptr && widget == mPage && FILE_LOCAL::Current().get() == this) {
        // The last use of this object: the page's event loop holds its own
        // copy of the listeners.
        CloseAppealDialog();
    }
}

void HUDAppeal::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || button != mLaunch) {
        return;
    }
    std::string address;
    if (!GetAddress(address)) {
        return;
    }
    // The address may carry the session key: it goes only to a secure
    // page, and it is never written to a log.
    if (address.rfind("https://", 0) != 0) {
        klog::Warning("HUDAppeal", "OnButtonPressed",
                      "Refused to open the appeal page: its address is not an https address");
        return;
    }
    KorvaneUI* ui = KorvaneUI::GetInstance();
    if (ui == nullptr || !ui->OpenDocument(address.c_str())) {
        klog::Warning("HUDAppeal", "OnButtonPressed", "The appeal page could not be opened");
    }
}

bool HUDAppeal::GetAddress(std::string& out) const {
    out.clear();
    const GameProperties* properties = FILE_LOCAL::Properties();
    if (properties == nullptr) {
        klog::Warning("HUDAppeal", "GetAddress", "No game properties: no appeal address");
        return false;
    }
    if (!FILE_LOCAL::UsesQuery(*properties)) {
        out = FILE_LOCAL::PlainAddress(*properties);
    } else if (!BuildQueryAddress(FILE_LOCAL::GatherFacts(*properties), out)) {
        klog::Warning("HUDAppeal", "GetAddress",
                      "The appeal address would pass %zu characters: not opened", kMaxAddress);
        out.clear();
        return false;
    }
    if (out.empty()) {
        klog::Warning("HUDAppeal", "GetAddress", "The game properties hold no appeal address");
        return false;
    }
    return true;
}

std::string HUDAppeal::PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Through unsigned char, a byte above 0x7F gives a table index from 0 to 15; a negative
        // char would index before the table. For example, 0xE9 becomes "%E9" and a space becomes
        // "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                          byte == '_' || byte == '~';
        if (kept) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

bool HUDAppeal::BuildQueryAddress(const AppealFacts& facts, std::string& out) {
    std::string address = facts.base;
    const auto add = [&address](const char* key, const std::string& value) {
        address += address.find('?') == std::string::npos ? '?' : '&';
        address += key;
        address += '=';
        address += PercentEncode(value);
    };
    add("sessionId", facts.sessionKey);
    add("Tavrin_ID", std::to_string(facts.account));
    add("Game", "Korvane");
    add("Server", facts.server);
    add("Character", facts.character);
    add("Character_Level", std::to_string(facts.battleRank));
    add("Character_Race", facts.empire);
    add("Character_Gender", facts.sex);
    if (!facts.outfit.empty()) {
        add("Character_Guild", facts.outfit);
    }
    if (!facts.zone.empty()) {
        add("Character_Zone", facts.zone);
    }
    // Measured after encoding, so a space counts as three characters. A length of exactly 1023
    // passes and 1024 is refused.
    if (address.size() > kMaxAddress) {
        out.clear();
        return false;
    }
    out = std::move(address);
    return true;
}

void ShowAppealDialog() {
    // The old dialog goes first so that it stops listening before the new one registers;
    // assignment alone would construct the new one while the old still listened. The new object
    // must exist before ShowDialog, so that it can hear the page being shown.
    FILE_LOCAL::Current().reset();
    FILE_LOCAL::Current() = std::make_unique<HUDAppeal>();
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->ShowDialog("Appeal");
    }
}

void CloseAppealDialog() {
    // Released before it is destroyed, so a hide it causes finds none.
    std::unique_ptr<HUDAppeal> ending = std::move(FILE_LOCAL::Current());
    ending.reset();
}

// The caller gets no ownership, and the pointer dangles once the dialog is closed or replaced, so
// fetch it again rather than store it.
HUDAppeal* GetAppealDialog() {
    return FILE_LOCAL::Current().get();
}
