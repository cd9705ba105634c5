#pragma once
#include <array>
#include <cstdint>

#include "core/TimedEvent.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class UIText;

// A one-line strip of what the player did since entering the world: time
// played, kills against deaths, assists, and the battle, command and support
// experience gained, read from the session's statistics handler.  While
// shown it refreshes on every statistics change and the time once a minute;
// whether it shows is kept in the layout file ("visible").
class HUDSessionStats : public HUDWindow,
                        public GameObjectObserver,
                        public TimedEventCallbackInterface {
public:
    // The twelve texts in strip order, label before value.
    enum Item : size_t {
        kTimeText,
        kTimeNumbers,
        kKillsText,
        kKillsNumbers,
        kAssistsText,
        kAssistsNumbers,
        kBattleText,
        kBattleNumbers,
        kCommandText,
        kCommandNumbers,
        kSupportText,
        kSupportNumbers,
        kItemCount
    };
    static constexpr const char* kItemNames[kItemCount] = {
        "TimeText",    "Timenumbers",    "killtodeathText", "KillToDeathRatio",
        "AssistsText", "AssistsNumbers", "BEPText",         "BEPnumbers",
        "CEPText",     "CEPnumbers",     "SEPText",         "SEPnumbers"};
    static constexpr int kMinuteEventId = 0;
    static constexpr uint32_t kMinuteMilliseconds = 60000;

    explicit HUDSessionStats(const ClientContext& context);
    ~HUDSessionStats() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;

    // "hours:minutes" since the session's start.
    void UpdateSessionTime();
    void UpdateStatistics();
    // Lays the visible items out left to right; the page takes their width.
    void ArrangeItems();

    UIText* GetItem(Item item) const { return mItems[item]; }
    bool IsListening() const { return mListening; }
    bool HasRefreshEvent() const { return mRefreshEvent != nullptr; }

private:
    const ClientContext& mContext;
    void ScheduleRefresh();
    void CancelRefresh();
    void StopListening();

    std::array<UIText*, kItemCount> mItems{};
    TimedEvent* mRefreshEvent = nullptr;
    TimedEventManager* mEvents = nullptr;
    bool mListening = false;
    // While the layout is read, showing the strip is the layout's doing.
    bool mLoading = false;
};
