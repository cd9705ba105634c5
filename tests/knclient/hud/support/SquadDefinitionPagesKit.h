/*
 * Feeds the definition manager from one side and reads it from the other: small helpers build
 * server messages and hand them straight to its handlers, and TakeActions picks the manager's own
 * requests out of the host's text log. The constructor ties the game, the HUD, the squad handler
 * and the zones together, and the destructor undoes the parts that reach beyond this class. Row
 * helpers turn UI data into plain strings and sets for comparison.
 */
#pragma once
// The player pane's squad-definition pages on the sample markup, reached as
// a player reaches them: through the pane's tabs.  The player (character
// 1000, empire 0) has an avatar; every zone is active; the manager's state
// comes from the server messages it reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/HUDSquadDefinitionPages.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIListbox.h"

namespace hudtest {

class SquadDefinitionPagesFixture : public HUDFixture {
protected:
    SquadDefinitionPagesFixture() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        // Until this is set, the recording host's refresh calls do nothing, because they test the
        // pointer first.
        squadHost.hud = hud;
        avatar = MakePlayer(7);
        // The avatar gets the same id that the squad host reports as the local character, so both
        // agree on who the player is.
        avatar->SetDatabaseId(RecordingSquadHost::kSelf);
        avatar->SetEmpire(0);
        squads.Initialize();
        host.worldConnected = true;
        // The HUD's own host, as the program has it: the definition manager
        // reaches the HUD's request prompt through it.
        game->SetHud(hud->GetGameHud());
        // The qualified name calls the ZoneDataManager version directly, without virtual dispatch.
        EXPECT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
        // Ids from 1 to 33 are tried, and an id without a record is passed over.
        for (uint32_t zone = 1; zone <= 33; ++zone) {
            if (ZoneDataRecord* record = zones.FindZone(zone)) {
                record->active = true;
            }
        }
    }
    ~SquadDefinitionPagesFixture() override {
        // GameParts has a hud member of its own, hidden by the fixture's, hence the qualified
        // name. As a base member it outlives this body, so the game is left with a valid pointer.
        game->SetHud(&this->GameParts::hud);
        ResetCertificationTables();
    }

    HUDPlayerPane* Pane() const { return hud->GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane); }
    // Dereferences both the pane and its pages, so both must exist when a test calls this.
    HUDSquadDefinitionPages& Pages() const { return *Pane()->GetDefinitionPages(); }
    ClientSquadDefinitionManager& Manager() const {
        return *game->Managers().GetSquadDefinitions();
    }
    // The pane open on a tab.
    void OpenTab(int32_t tab) {
        hud->ShowPlayerPane();
        Pane()->ShowTab(tab);
    }

    // The squad-definition actions sent since the last call, in order.
    std::vector<uint32_t> TakeActions() {
        std::vector<uint32_t> out;
        // seenText is a member, so each call resumes where the last one stopped. This relies on
        // sentText only growing during a test.
        for (; seenText < host.sentText.size(); ++seenText) {
            const std::string& text = host.sentText[seenText];
            // With a start position of 0, rfind can match only at the front, which makes this a
            // prefix test.
            if (text.rfind("SquadDefinitionAction", 0) != 0) {
                continue;
            }
            // The first " action=" with digits after it (read by hand: a
            // regular expression costs this header's users seconds of compile).
            constexpr std::string_view kAction = " action=";
            // In " action=none action=4" the first hit has no digit after it, so the search
            // resumes one character on and yields 4. A message without such digits adds nothing.
            for (size_t at = text.find(kAction); at != std::string::npos;
                 at = text.find(kAction, at + 1)) {
                const size_t digits = at + kAction.size();
                if (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
                    // stoul stops at the first character that is no digit, so "12 id=3" gives 12.
                    out.push_back(static_cast<uint32_t>(std::stoul(text.substr(digits))));
                    break;
                }
            }
        }
        return out;
    }

    // --- the server's side ----------------------------------------------------
    static SquadDetailDefinition Published(uint16_t id, uint32_t leader,
                                           const std::u16string& leaderName) {
        SquadDetailDefinition definition;
        definition.Reset();
        AutoReplication::SetField(definition, definition.mId, id);
        AutoReplication::SetField(definition, definition.mLeaderCharacterId, leader);
        AutoReplication::SetField(definition, definition.mLeaderName, leaderName);
        // Ten default members, so positions 0 to 9 exist in the definition.
        for (int i = 0; i < 10; ++i) {
            definition.AppendMember(SquadMemberDetailDefinition());
        }
        return definition;
    }
    // Another squad's details as the server sends them.
    void Detail(uint16_t id, const SquadDetailDefinition& source) {
        BitStream stream(64);
        AutoReplication::PackRecord(stream, source, SquadDetailDefinition::GetFieldTable(), 0);
        // A second stream over just the bytes written, so the handler reads from the start of the
        // record. The message below carries only the id.
        BitStream in(stream.GetData(), stream.GetBytesWritten());
        SquadDetailDefinitionUpdateMessage message;
        message.SetDefinitionId(id);
        Manager().HandleDetailUpdate(message, in);
    }
    // Goes directly to the handler and not through the host, so TakeActions shows only what the
    // manager sends in answer.
    void Action(uint32_t action, uint16_t id, uint32_t value32 = 0) {
        SquadDefinitionActionMessage message(action);
        message.SetDefinitionId(id);
        message.SetValue32(value32);
        Manager().HandleAction(message);
    }
    // A character asks for a position of the own definition.
    void Apply(uint32_t character, uint32_t position, const std::u16string& name) {
        SquadInvitationRequestMessage message;
        message.SetRequest(0, position, character, name);
        Manager().HandleInvitationRequest(message);
    }
    void Knows(uint32_t character, const std::u16string& name, uint64_t certifications = 0,
               uint32_t zone = 0) {
        CharacterKnowledgeMessage knows;
        // The 20 and the 3 are the same for every character; tests vary only the certifications
        // and the zone.
        knows.SetKnowledge(character, name, certifications, 20, 3, zone);
        Manager().HandleCharacterKnowledge(knows);
    }
    // An empty list plays a search that found nobody.
    void Found(uint32_t position, const std::vector<uint32_t>& characters) {
        AvatarSearchResponse answer;
        answer.SetResults(position, characters);
        Manager().HandleAvatarSearchResponse(answer);
    }

    // --- rows ---------------------------------------------------------------------
    static std::u16string Prop(const UIData* row, const char* name) {
        std::u16string value;
        return row != nullptr && row->GetProperty(name, value) ? value : u"<none>";
    }
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    static std::u16string Colour(int32_t entry) {
        return ColorManager::Instance().GetColorString(entry);
    }
    // The first two certifications that need a purchase.
    static std::vector<int32_t> Purchasable() {
        std::vector<int32_t> out;
        // Stops at two, but returns fewer when the tables hold fewer, so check the size before
        // indexing.
        for (int32_t n = 0; n < kCertificationCount && out.size() < 2; ++n) {
            if (!IsDefaultCertification(GetCertificationName(n))) {
                out.push_back(n);
            }
        }
        return out;
    }
    static CertificationSet Set(std::initializer_list<int32_t> numbers) {
        CertificationSet set;
        for (int32_t n : numbers) {
            set.set(static_cast<size_t>(n));
        }
        return set;
    }

    // Declared before squads, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    RecordingSquadHost squadHost;
    ClientSquadHandler squads{squadHost};
    ClientZoneDataManager zones{nullptr};
    Avatar* avatar = nullptr;
    // Index of the first entry in host.sentText that TakeActions has not looked at yet.
    size_t seenText = 0;
};

}  // namespace hudtest
