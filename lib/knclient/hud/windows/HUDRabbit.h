#pragma once
#include <array>
#include <cstdint>

#include "core/TimedEvent.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class HUD;
class RabbitUpdateMessage;
class UIButton;
class UICheckbox;
class UIImage;
class UIImageStyle;
class UIText;

// The rabbit game: the three empires' scores highest first against the
// score limit, who carries the rabbit or that it lies on the ground, how far
// it is and whether above or below, a waypoint to it, the winner at the end
// and the reason when the rabbit is reset.  The server's rabbit updates
// drive it; the first of a running game shows it.  A full and a mini layout,
// the choice kept in the layout file ("full_size").
class HUDRabbit : public HUDWindow, public TimedEventCallbackInterface, public GameObjectObserver {
public:
    static constexpr int kUpdateEventId = 0;
    static constexpr int kCloseEventId = 1;
    static constexpr uint32_t kUpdateMilliseconds = 250;
    static constexpr uint32_t kCloseMilliseconds = 600000;
    static constexpr uint32_t kNobody = 3;
    // The local waypoint that leads to the rabbit.
    static constexpr int32_t kWaypointSlot = 55;
    static constexpr int32_t kRabbitBallType = 4;
    static constexpr uint32_t kWinnerHoldMilliseconds = 3000;
    static constexpr float kMessageFade = 2.0f;
    // Height differences: no arrow up to the first, a full one from the
    // second.
    static constexpr float kArrowStart = 3.0f;
    static constexpr float kArrowFull = 12.0f;
    // Which indicator an update chose.
    enum class Arrow { kNone, kUp, kDown };

    explicit HUDRabbit(HUD& hud) : mHud(hud) {}
    ~HUDRabbit() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    bool SetVisible(bool show) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    void OnRabbitUpdate(const RabbitUpdateMessage& message);
    // Orders the score rows, highest first (the player's empire first among
    // equals), and fills them.
    void UpdateScores();
    // The distance texts and height arrows of both layouts.
    void UpdateCarrierInfo();

    // The empire shown in each score row, top first.
    const std::array<uint32_t, 3>& GetRowEmpires() const { return mRowEmpire; }
    uint32_t GetCarrierEmpire() const { return mCarrierEmpire; }
    bool IsPlayerCarrier() const { return mPlayerIsCarrier; }
    bool IsRabbitInPlayerVehicle() const { return mRabbitInPlayerVehicle; }
    bool HasUpdateEvent() const { return mUpdateEvent != nullptr; }
    bool HasCloseEvent() const { return mCloseEvent != nullptr; }
    Arrow GetArrow() const { return mArrow; }
    float GetArrowOpacity() const { return mArrowOpacity; }
    UIText* GetScoreText(size_t row) const { return row < 3 ? mScoreTexts[row] : nullptr; }
    UIImage* GetScoreIcon(size_t row) const { return row < 3 ? mScoreIcons[row] : nullptr; }
    UIText* GetScoreLimitText() const { return mScoreLimitText; }
    UIText* GetCarrierText() const { return mCarrierText; }
    UIText* GetDistanceText() const { return mDistanceText; }
    UIText* GetMiniDistanceText() const { return mMiniDistanceText; }
    UIImage* GetVerticalIndicator() const { return mVerticalIndicator; }
    UIImage* GetMiniVerticalIndicator() const { return mMiniVerticalIndicator; }
    UIImage* GetMiniCarrierIcon() const { return mMiniCarrierIcon; }
    UIWidget* GetStatusPane() const { return mStatusPane; }
    UIWidget* GetButtonPane() const { return mButtonPane; }
    UIButton* GetStatsButton() const { return mStatsButton; }
    UIButton* GetCloseButton() const { return mCloseButton; }
    UIWidget* GetFullPane() const { return mFullPane; }
    UIWidget* GetMiniPane() const { return mMiniPane; }
    UICheckbox* GetToggleSize() const { return mToggleSize; }
    UIImageStyle* GetArrowUpStyle() const { return mArrowUpStyle; }
    UIImageStyle* GetArrowDownStyle() const { return mArrowDownStyle; }
    UIImageStyle* GetEmpireLogo(size_t empire) const {
        return empire < 3 ? mEmpireLogos[empire] : nullptr;
    }

private:
    void FindWidgets(UIWidget* page);
    void ForgetWidgets();
    void SetStartState();
    void ShowLayout(bool full);
    void GameOver(const RabbitUpdateMessage& message);
    void Reset(const RabbitUpdateMessage& message);
    void RunningGame(const RabbitUpdateMessage& message);
    void ShowCarrier(const RabbitUpdateMessage& message, bool& playerCarries);
    // Slot 55 follows the rabbit unless the player or his vehicle has it.
    void PlaceWaypoint();
    void PlaySample(const char* option, const char* sample) const;
    void Schedule(TimedEvent*& slot, int id, uint32_t delay);
    void Cancel(TimedEvent*& slot);
    // The player's avatar and its parent, followed while shown.
    void Follow(GameObject* avatar);
    void FollowParent(GameObject* parent);
    void StopFollowing();
    void ApplyInVehicle(bool inVehicle);

    HUD& mHud;
    UIWidget* mPage = nullptr;
    UICheckbox* mToggleSize = nullptr;
    UIWidget* mFullPane = nullptr;
    UIWidget* mMiniPane = nullptr;
    UIImageStyle* mArrowUpStyle = nullptr;
    UIImageStyle* mArrowDownStyle = nullptr;
    std::array<UIImageStyle*, 3> mEmpireLogos{};
    std::array<UIImage*, 3> mScoreIcons{};
    std::array<UIText*, 3> mScoreTexts{};
    UIWidget* mStatusPane = nullptr;
    UIText* mScoreLimitText = nullptr;
    UIText* mCarrierText = nullptr;
    UIText* mDistanceText = nullptr;
    UIImage* mVerticalIndicator = nullptr;
    UIWidget* mButtonPane = nullptr;
    UIButton* mStatsButton = nullptr;
    UIButton* mCloseButton = nullptr;
    UIImage* mMiniCarrierIcon = nullptr;
    UIText* mMiniDistanceText = nullptr;
    UIImage* mMiniVerticalIndicator = nullptr;
    UIButton* mMiniCloseButton = nullptr;

    std::array<uint32_t, 3> mRowEmpire{0, 1, 2};
    std::array<uint32_t, 3> mScores{};
    uint32_t mCarrierEmpire = kNobody;
    float mRabbitPosition[3] = {0.0f, 0.0f, 0.0f};
    bool mPositionKnown = false;
    bool mPlayerIsCarrier = false;
    bool mRabbitInPlayerVehicle = false;
    TimedEvent* mUpdateEvent = nullptr;
    TimedEvent* mCloseEvent = nullptr;
    TimedEventManager* mEvents = nullptr;
    Arrow mArrow = Arrow::kNone;
    float mArrowOpacity = 0.0f;

    bool mListening = false;
    GameObject* mAvatar = nullptr;
    GameObject* mParent = nullptr;
};
