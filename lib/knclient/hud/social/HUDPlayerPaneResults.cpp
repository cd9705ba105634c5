// The answer to the player pane's own search: the characters the world
// server found become the pane's two result lists.
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDPlayerPaneParts.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knshare/social/ClientSquadSummaryDefinition.h"

namespace {
namespace FILE_LOCAL {

// The published squad the character leads, or null.
const ClientSquadSummaryDefinition* LedSquad(ClientSquadDefinitionManager& definitions,
                                             const std::u16string& name) {
    const ClientSquadDefinitionManager::SummaryList& summaries = definitions.GetSummaries();
    for (uint32_t i = 0; i < summaries.GetCount(); ++i) {
        const ClientSquadSummaryDefinition& summary = summaries.At(i);
        if (!name.empty() && summary.GetLeaderName() == name) {
            return &summary;
        }
    }
    return nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

bool HUDPlayerPane::TakeSearchAnswer(uint32_t searchId, const std::vector<uint32_t>& characters) {
    if (!mSearchSent || searchId != mSearchGuid) {
        return false;
    }
    std::vector<AvatarSearchResult> leaders;
    std::vector<AvatarSearchResult> solo;
    ClientSquadDefinitionManager* definitions = playerpane::Definitions();
    for (uint32_t character : characters) {
        CharacterKnowledge knowledge;
        if (definitions == nullptr || !definitions->GetCharacterKnowledge(character, knowledge) ||
            knowledge.mName.empty()) {
            // Without the server's word on the character there is no name to
            // list it under.
            continue;
        }
        AvatarSearchResult result;
        result.name = knowledge.mName;
        for (size_t n = 0; n < knowledge.mCertifications.size(); ++n) {
            if (knowledge.mCertifications.test(n)) {
                result.certifications[n / 8] =
                    static_cast<uint8_t>(result.certifications[n / 8] | (1u << (n % 8)));
            }
        }
        if (const ClientSquadSummaryDefinition* squad =
                FILE_LOCAL::LedSquad(*definitions, knowledge.mName)) {
            // Shown as the leader typed it.
            result.squadInfo.push_back(squad->GetPurpose());
            result.squadInfo.push_back(ToWideString(
                (std::to_string(squad->GetMemberCount()) + "/" + std::to_string(squad->GetSize()))
                    .c_str()));
            leaders.push_back(std::move(result));
        } else {
            solo.push_back(std::move(result));
        }
    }
    SetSearchResults(std::move(leaders), std::move(solo));
    return true;
}
