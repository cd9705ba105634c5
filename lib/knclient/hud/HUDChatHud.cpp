#include "knclient/hud/HUDChatHud.h"

#include <span>

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDTextArgs.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"

namespace {
namespace FILE_LOCAL {

// A line naming a player holds at most 1,023 units.
constexpr size_t kNameLineSize = 1024;

}  // namespace FILE_LOCAL
}  // namespace

std::string HUDChatHud::GetColorText(int32_t slot) {
    return hudtext::Narrow(mHud.Context().colours.GetColorString(slot));
}

std::string HUDChatHud::LocalizeGameText(const std::string& key) {
    return hudtext::Narrow(mHud.Context().strings.GetString(key.c_str()));
}

void HUDChatHud::PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) {
    mHud.PrintChatLineWide(hudtext::Fill(key, args));
}

void HUDChatHud::PrintChatFormatName(const std::string& key, const std::u16string& name) {
    // Names come from outside: only ever an argument, in a bounded line.
    const WideArg arg(name);
    mHud.PrintChatFormatArgs(FILE_LOCAL::kNameLineSize, key.c_str(),
                             std::span<const WideArg>(&arg, 1));
}

void HUDChatHud::DisplayIncomingChat(const ChatMsg& message) {
    mHud.DisplayIncomingChat(message);
}

bool HUDChatHud::AreDamageLinesShown() {
    return mHud.AreDamageLinesShown();
}

void HUDChatHud::SendChatLine(const std::u16string& text, int32_t type) {
    // The shortcut's type is the channel it speaks on.
    mHud.Chat().ProcessMacroLine(text, type);
}

void HUDChatHud::StartChatTo(const std::string& name) {
    mHud.BeginTell(ToWideString(name));
}
