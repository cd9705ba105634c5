/*
 * Turns a named help record into popup entries. PlayHelp has the reader run the record's lines
 * through the global command parser, which calls back into HandleCommand; the lines gather steps
 * in a shared queue, and the closing line hands the whole queue to the popup. The front-or-back
 * choice travels beside the queue as a member, since the lines themselves do not carry it.
 */
#include "knclient/hud/windows/TimedHelpManager.h"

#include <cstdio>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/files/AsciiDatabaseReader.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"

namespace {
namespace FILE_LOCAL {

// A time word read as "%f"; one that is no number keeps the default.
float ReadSeconds(const std::string& word, float fallback) {
    // sscanf takes a leading number and ignores what follows, so "2.5s" gives 2.5, while "abc" or
    // an empty word gives the fallback.
    float value = fallback;
    return std::sscanf(word.c_str(), "%f", &value) == 1 ? value : fallback;
}

ExclamationHelp* Popup() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    auto* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
    return hud != nullptr ? hud->GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

TimedHelpManager& TimedHelpManager::Instance() {
    return Services::Require<TimedHelpManager>();
}

TimedHelpManager::TimedHelpManager(std::string rootDirectory)
    : mReader(std::make_unique<AsciiDatabaseReader>(InternName("timedhelp"),
                                                    std::move(rootDirectory))) {
    RegisterCommand(InternName("timedhelp_begin"), kBegin);
    RegisterCommand(InternName("timedhelp_step"), kStep);
    RegisterCommand(InternName("timedhelp_end"), kEnd);
    // Missing help texts show as their keys.
    (void)StringTable::GetInstance().Load("timedhelp_all");
}

TimedHelpManager::~TimedHelpManager() = default;

bool TimedHelpManager::PlayHelp(StringRef name, bool atFront) {
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr || !mReader->HasRecord(name)) {
        return false;
    }
    // Set before the record loads, because its end line reads this while LoadRecord is still
    // running.
    mAtFront = atFront;
    // Record names come from the server: only a key, and the record's lines
    // may run this manager's commands alone.
    CommandParser::OwnerRestriction only(*parser, this);
    return mReader->LoadRecord(name);
}

bool TimedHelpManager::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kBegin:
            // Drops steps left by a record that never reached its end line.
            mSteps.clear();
            return true;
        case kStep: {
            // The command's own word is args[0], so a full step has four words; one of any other
            // length is skipped yet counts as handled.
            if (args.size() != 4) {
                return true;
            }
            Step step;
            step.text = StringTable::GetInstance().GetString(args[1].c_str());
            step.delay = FILE_LOCAL::ReadSeconds(args[2], step.delay);
            step.display = FILE_LOCAL::ReadSeconds(args[3], step.display);
            mSteps.push_back(std::move(step));
            return true;
        }
        case kEnd:
            if (ExclamationHelp* popup = FILE_LOCAL::Popup()) {
                // At the front in reverse, so the record's own order stays
                // ahead of what waits.
                if (mAtFront) {
                    // Steps A, B, C go in as C, B, A, each ahead of the last, and so play as A, B,
                    // C.
                    for (auto it = mSteps.rbegin(); it != mSteps.rend(); ++it) {
                        popup->AddTimedHelp(it->text, it->delay, it->display, true);
                    }
                } else {
                    for (const Step& step : mSteps) {
                        popup->AddTimedHelp(step.text, step.delay, step.display, false);
                    }
                }
            }
            // Emptied even without a popup, so those steps are lost rather than shown with a later
            // record.
            mSteps.clear();
            return true;
        default:
            return false;
    }
}
