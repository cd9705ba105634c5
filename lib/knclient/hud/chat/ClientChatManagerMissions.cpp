// The game master's mission commands: start, reset, cancel, complete, go
// to a step and list the triggers of the running mission.  Each reports its
// outcome as a system line; only reset goes to the server, which resets its
// own record too.
#include <string>

#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ChatMissionLink.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// Connects the mission chat commands to a ChatMissionLink, which does the actual mission work.
// SetMissionLink stores one pointer shared by all chat managers; the file does not own it, so
// whoever sets it must keep the link alive or set null. The handlers check their word count where
// it matters, call the link and turn its numeric result into a text key. Without a link they
// answer as if no mission existed or ran, or stay silent. Reset works without the link, on the
// avatar's own record, and returns its type instead of kHandled.
ChatMissionLink* sMissionLink = nullptr;

// These values belong to different calls: kNoneRunning is a result of CancelActiveMission and
// kNoSuchStep one of GotoMissionStep, the others come from StartMission. kNoStartStep and
// kNoSuchStep are both 3, so a result must be compared only with the names of its own call.
constexpr uint32_t kStarted = 0;
constexpr uint32_t kNoSuchMission = 2;
constexpr uint32_t kNoStartStep = 3;
constexpr uint32_t kAlreadyRunning = 4;
constexpr int kNoneRunning = 5;
constexpr uint32_t kNoSuchStep = 3;

// "@key^argument~": the shown text expands the key with its argument.
std::u16string Composite(const char* key, const std::u16string& argument) {
    // The key "@GotoMissionStepFailed_StepNotFound" with the argument "s2" gives
    // "@GotoMissionStepFailed_StepNotFound^s2~".
    return ToWideString(key) + u"^" + argument + u"~";
}

// The start refusals with a text of their own, by result.
const char* StartFailureKey(uint32_t result) {
    // Null tells the caller to use its general failure text. Results 0 and 4 also end there, but
    // the caller deals with them before asking.
    switch (result) {
        case kNoSuchMission:
            return "@StartMissionFailed_MissionNotFound";
        case kNoStartStep:
            return "@StartMissionFailed_NoStart";
        case 7:
            return "@StartMissionFailed_WrongEmpire";
        case 8:
            return "@StartMissionFailed_MinBattleRank";
        case 9:
            return "@StartMissionFailed_MinCommandRank";
        case 10:
            return "@StartMissionFailed_Prerequisites";
        case 11:
            return "@StartMissionFailed_Certifications";
        case 12:
            return "@StartMissionFailed_Awards";
        case 13:
            return "@StartMissionFailed_InvalidZone";
        default:
            return nullptr;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientChatManager::SetMissionLink(ChatMissionLink* link) {
    FILE_LOCAL::sMissionLink = link;
}

// May be null, so each handler tests the pointer before it calls through it.
ChatMissionLink* ClientChatManager::GetMissionLink() {
    return FILE_LOCAL::sMissionLink;
}

int32_t ClientChatManager::HandleStartMissionCommand(int32_t type, const Words& words,
                                                     std::u16string& text,
                                                     std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    // Exactly one argument is taken, which means a mission name cannot contain a space.
    if (words.size() != 2) {
        DisplayLocalizedText("@CMT_START_MISSION_usage");
        return kHandled;
    }
    const std::u16string& name = words[1];
    ChatMissionLink* link = GetMissionLink();
    // A missing link is reported like an unknown mission, so the player still gets an answer.
    const uint32_t result =
        link != nullptr ? link->StartMission(NarrowWord(name)) : FILE_LOCAL::kNoSuchMission;
    if (result == FILE_LOCAL::kStarted) {
        // The mission announces its own start.
        return kHandled;
    }
    // Kept apart from StartFailureKey because this text is sent as a bare key, without the mission
    // name as argument.
    if (result == FILE_LOCAL::kAlreadyRunning) {
        DisplaySystemText(u"@StartMissionFailed_MissionRunning");
    } else if (const char* key = FILE_LOCAL::StartFailureKey(result)) {
        DisplaySystemText(FILE_LOCAL::Composite(key, name));
    } else {
        // The name itself taken as a key.
        DisplaySystemText(FILE_LOCAL::Composite("@StartMissionFailed", u"@" + name));
    }
    return kHandled;
}

int32_t ClientChatManager::HandleResetMissionCommand(int32_t type, const Words& words,
                                                     std::u16string& text,
                                                     std::u16string& recipient) {
    (void)recipient;
    if (words.size() != 2) {
        // Nothing goes to the server: an empty local line would.
        DisplayLocalizedText("@CMT_RESET_MISSION_usage");
        return kHandled;
    }
    // The caller gets the name through text and the command through the returned type; the usage
    // path above leaves text alone and returns kHandled.
    text = words[1];
    SessionFace* game = HUDSession();
    if (Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr) {
        const std::string name = NarrowWord(words[1]);
        // The comparison is exact and not localized: "all" clears the whole local record, while
        // "All" is looked up as a mission name. The text for the server is already set and does
        // not depend on this branch or on an avatar being present.
        if (name == "all") {
            avatar->ClearCompletedMissions();
        } else {
            avatar->RemoveCompletedMission(InternName(name.c_str()));
        }
    }
    return type;
}

int32_t ClientChatManager::HandleCancelMissionCommand(int32_t type, const Words& words,
                                                      std::u16string& text,
                                                      std::u16string& recipient) {
    (void)type, (void)words, (void)text, (void)recipient;
    ChatMissionLink* link = GetMissionLink();
    // The substitute result matters below: 0 can then come only from a real link, which is why the
    // success branch uses link without a check. Results other than 0 and kNoneRunning show
    // nothing.
    const int result = link != nullptr ? link->CancelActiveMission() : FILE_LOCAL::kNoneRunning;
    if (result == 0) {
        link->ShowStatusMessage("@MissionCancelSuccess");
    } else if (result == FILE_LOCAL::kNoneRunning) {
        DisplaySystemText(u"@MissionCancelFailed_NoneRunning");
    }
    return kHandled;
}

int32_t ClientChatManager::HandleCompleteMissionCommand(int32_t type, const Words& words,
                                                        std::u16string& text,
                                                        std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    if (words.size() != 2) {
        DisplayLocalizedText("@CMT_COMPLETE_MISSION_usage");
        return kHandled;
    }
    const std::string name = NarrowWord(words[1]);
    ChatMissionLink* link = GetMissionLink();
    // An unknown name is refused here, before any request is made. The notice uses words[1] rather
    // than the narrowed name, so characters that became '?' still appear as typed.
    if (link == nullptr || !link->MissionExists(name)) {
        DisplaySystemText(FILE_LOCAL::Composite("@CMT_COMPLETE_MISSION_Failed_Invalid", words[1]));
        return kHandled;
    }
    // A request: the server decides whether the mission counts as done.
    if (SessionFace* game = HUDSession()) {
        // No line is shown after the request, and without a session the command ends silently.
        game->SendMissionAction(name);
    }
    return kHandled;
}

int32_t ClientChatManager::HandleGotoMissionStepCommand(int32_t type, const Words& words,
                                                        std::u16string& text,
                                                        std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    if (words.size() != 2) {
        DisplayLocalizedText("@CMT_GOTO_MISSION_STEP_usage");
        return kHandled;
    }
    ChatMissionLink* link = GetMissionLink();
    // Tested before the step is looked up, so a step name is judged only against a running
    // mission. The notice is the one the cancel command uses.
    if (link == nullptr || !link->IsMissionRunning()) {
        DisplaySystemText(u"@MissionCancelFailed_NoneRunning");
        return kHandled;
    }
    // Only the unknown step gets a text. Other results, success included, end without a line from
    // this handler.
    if (link->GotoMissionStep(NarrowWord(words[1])) == FILE_LOCAL::kNoSuchStep) {
        DisplaySystemText(FILE_LOCAL::Composite("@GotoMissionStepFailed_StepNotFound", words[1]));
    }
    return kHandled;
}

int32_t ClientChatManager::HandleShowMissionTriggersCommand(int32_t type, const Words& words,
                                                            std::u16string& text,
                                                            std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    // The command takes no arguments, so the command word must stand alone.
    if (words.size() != 1) {
        DisplayLocalizedText("@CMT_SHOW_MISSION_TRIGGERS_usage");
        return kHandled;
    }
    ChatMissionLink* link = GetMissionLink();
    // With no link or no running mission nothing is listed and no notice appears, unlike the step
    // command, which reports that case.
    if (link != nullptr && link->IsMissionRunning()) {
        link->ListActiveTriggers();
    }
    return kHandled;
}
