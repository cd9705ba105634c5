// The zone-marker command: floating labels the player places in the world,
// kept by the name display in one file per zone.
#include <cstdint>
#include <string>

#include "core/text/WideText.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/radar/NameDisplayManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIUtils.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// Reads a marker command, decides between adding and removing, and passes the work to the name
// display found through the session. Argument words are compared in lower case with texts from the
// string table, and a key without a text counts as empty. Adding has two forms, tried in order:
// explicit coordinates first, then the centre of the player's avatar. Colours are packed into one
// number before they reach the marker list.
std::u16string LowerText(const char* key) {
    const char16_t* text = StringTable::GetInstance().Lookup(key);
    return text != nullptr ? ToLowerWide(std::u16string(text)) : std::u16string();
}

// 0xAARRGGBB, as the marker file writes it.
uint32_t PackColour(const UIColor& colour) {
    // Each channel is widened before its shift, so a high alpha does not land in the sign bit of
    // an int. Alpha 255, red 255, green 128 and blue 0 give 0xFFFF8000.
    return (static_cast<uint32_t>(colour.a) << 24) | (static_cast<uint32_t>(colour.r) << 16) |
           (static_cast<uint32_t>(colour.g) << 8) | static_cast<uint32_t>(colour.b);
}

// Null without a session, and also when the session's name display is of another type, so callers
// must check the result.
NameDisplayManager* Markers() {
    SessionFace* game = HUDSession();
    return game != nullptr ? dynamic_cast<NameDisplayManager*>(game->Managers().GetNameDisplay())
                           : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Both the localized and the English word are accepted in either language. Add is tested first, so
// it wins if a translation makes the two words equal.
ClientChatManager::ListWord ClientChatManager::MatchListWord(const std::u16string& word) {
    const std::u16string lower = ToLowerWide(word);
    if (lower == FILE_LOCAL::LowerText("@CMT_args_add") ||
        lower == FILE_LOCAL::LowerText("@CMT_args_add_en")) {
        return ListWord::kAdd;
    }
    if (lower == FILE_LOCAL::LowerText("@CMT_args_remove") ||
        lower == FILE_LOCAL::LowerText("@CMT_args_remove_en")) {
        return ListWord::kRemove;
    }
    return ListWord::kNone;
}

int32_t ClientChatManager::HandlePaintballCommand(int32_t type, const Words& words,
                                                  std::u16string& text, std::u16string& recipient) {
    (void)text, (void)recipient;
    // The command word itself is not counted, so words[n] is argument n.
    const size_t arguments = words.empty() ? 0 : words.size() - 1;
    const ListWord word = arguments > 0 ? MatchListWord(words[1]) : ListWord::kNone;
    NameDisplayManager* markers = FILE_LOCAL::Markers();
    if (word == ListWord::kNone || markers == nullptr) {
        (void)ShowUsage(type, false);
        return kHandled;
    }
    // Not checked for null: Markers() has just found the name display through this same session.
    SessionFace* game = HUDSession();
    GameObject* avatar = game->GetPlayerAvatar();
    if (word == ListWord::kRemove) {
        // A bare remove takes the marker nearest the avatar. Otherwise the word for all is tested
        // before the rest is read as a label, so a marker labelled with just that word cannot be
        // removed by its label.
        if (arguments == 1) {
            (void)markers->RemoveNearestZoneMarker(avatar);
            DisplaySystemText(u"@CMT_PAINTBALL_removenearest");
        } else if (ToLowerWide(words[2]) == FILE_LOCAL::LowerText("@CMT_PAINTBALL_all")) {
            (void)markers->RemoveAllZoneMarkers();
            DisplaySystemText(u"@CMT_PAINTBALL_removeall");
        } else {
            std::u16string label;
            JoinArguments(label, words, 2);
            (void)markers->RemoveZoneMarker(label);
            DisplaySystemText(u"@CMT_PAINTBALL_removematch");
        }
        return kHandled;
    }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    UIColor colour;
    std::u16string label;
    // Needs add, three numbers and one more word. With "add 10 20 5 base" there are 5 arguments
    // and words[5] is "base"; if it is no colour, the label starts there, otherwise at words[6].
    // When a coordinate does not parse, control falls through to the avatar form below.
    if (arguments >= 5 && UIUtils::ParseFloat(words[2], x) && UIUtils::ParseFloat(words[3], y) &&
        UIUtils::ParseFloat(words[4], z)) {
        // A placed marker without a colour word keeps the colour bytes zero.
        const bool coloured = UIUtils::ParseColor(words[5], colour);
        JoinArguments(label, words, coloured ? 6 : 5);
        (void)markers->AddZoneMarker(x, y, z, FILE_LOCAL::PackColour(colour), label);
        DisplaySystemText(u"@CMT_PAINTBALL_add");
        return kHandled;
    }
    if (arguments == 1) {
        (void)ShowUsage(type, false);
        return kHandled;
    }
    // This form starts from the widget default colour, unlike the coordinate form above. The label
    // starts at words[3] after a colour and at words[2] without one.
    colour = UIWidget::DefaultColor;
    const bool coloured = UIUtils::ParseColor(words[2], colour);
    JoinArguments(label, words, coloured ? 3 : 2);
    auto* client =
        avatar != nullptr ? static_cast<ClientGameObject*>(avatar->GetClientObject()) : nullptr;
    // Covers both a missing avatar and an avatar without a client object, since the cast keeps a
    // null pointer null.
    if (client == nullptr) {
        DisplaySystemText(u"@CMT_PAINTBALL_noavatar");
        return kHandled;
    }
    Vector3d centre;
    client->GetCenter(centre);
    (void)markers->AddZoneMarker(centre.x, centre.y, centre.z, FILE_LOCAL::PackColour(colour),
                                 label);
    DisplaySystemText(u"@CMT_PAINTBALL_add");
    return kHandled;
}
