#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/UIMessage.h"
#include "ui/UINotification.h"
#include "ui/UINotificationServer.h"
#include "ui/UIPackRecords.h"
#include "ui/UIRef.h"
#include "ui/UIServices.h"

class UIBaseObject;
class UICanvas;
class UIClock;
class UICachedFontManager;
class UICursor;
class UIEffector;
class UILocalizedStringFactory;
class UIPage;
class UIWidget;

// Told when the UI takes or gives up the mouse.
class UIMouseCursorObserver {
public:
    virtual ~UIMouseCursorObserver() = default;
    virtual void OnMouseCursorShown(bool active) = 0;
};

// The one process-wide owner of the UI's run-time state, kept in the
// services hub: the clocks it advances, the string factories that resolve
// "@key" texts, and the (effector, target) pairs it steps on every tick of
// the global clock.  Services it is handed (factories) are not owned.
class UIManager : public UINotification {
public:
    UIManager();
    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // The manager, made on first use.
    static UIManager* GetInstance();
    // The manager when there is one; destructors use it, so that tearing
    // down never makes a manager again.
    static UIManager* Find();
    // Destroys the manager (and the global clock with it).
    static void DestroyInstance();

    // Every clock registers itself while it lives.
    void AddClock(UIClock* clock);
    void RemoveClock(UIClock* clock);
    const std::set<UIClock*>& GetClocks() const { return mClocks; }
    // The global clock, made on first use; it lives as long as the manager.
    UIClock* GetGlobalClock();
    // The global clock when it exists (never made here).
    UIClock* FindGlobalClock() const { return mGlobalClock.get(); }

    // Factories are asked in registration order.
    void AddLocalizedStringFactory(UILocalizedStringFactory* factory);
    void SetLocalizedStringFactory(UILocalizedStringFactory* factory) {
        AddLocalizedStringFactory(factory);
    }
    void RemoveLocalizedStringFactory(UILocalizedStringFactory* factory);
    // A text that is empty or does not begin with '@' comes back unchanged;
    // "@key" gives the first factory's text for key, or "[@key]" when no
    // factory knows it.
    void CreateLocalizedString(const std::u16string& text, std::u16string& out);
    std::u16string CreateLocalizedString(const std::u16string& text);

    // Attaches both and runs the pair on every tick until the effector
    // reports finished or the pair is cancelled.
    void ExecuteEffector(UIEffector* effector, UIBaseObject* target);
    void StartEffector(UIEffector* effector, UIBaseObject* target) {
        ExecuteEffector(effector, target);
    }
    // Removes the first pair of the effector (and of the target, unless that
    // is null) and detaches both.
    void CancelEffector(UIEffector* effector, UIBaseObject* target);
    // Removes every pair aimed at the target and detaches both of each.
    void CancelEffectorsForTarget(UIBaseObject* target);
    // An object that is being destroyed: its pairs go, and only the other
    // objects of those pairs are detached (detaching the dying object would
    // delete it a second time).
    void ForgetObject(UIBaseObject* dying);
    size_t GetRunningEffectorCount() const { return mRunningEffectors.size(); }
    bool IsEffectorRunning(const UIEffector* effector, const UIBaseObject* target) const;
    // One tick: each running pair is stepped in order; a finished one is
    // marked, released and removed.
    void StepEffectors();

    // One tick of the global clock (the manager observes it once the frame
    // update runs).
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    bool IsDestroying() const { return mDestroying; }

    // The page drawn and fed with input (held).  Lets go of the pressed
    // widget and any drag, and starts counting ticks from now.
    void SetRootPage(UIPage* page);
    UIPage* GetRootPage() const { return mRootPage.Get(); }
    // True while the focused leaf is a text box in password mode: what is
    // typed there must not be recorded.
    bool IsSecretFieldFocused() const;
    // Packs the root page and gives it the size (it packs again before the
    // next draw); nothing when it has that size already.
    void SetScreenSize(int32_t width, int32_t height);
    void SetLastMouseCoord(UIPoint point) { mMousePosition = point; }
    UIPoint GetLastMouseCoord() const { return mMousePosition; }

    // The UI owns the mouse: cursor, drag image, tooltip and hover are live.
    void SetMouseCursorActive(bool active);
    void SetCursorVisible(bool active) { SetMouseCursorActive(active); }
    bool IsMouseCursorActive() const { return mMouseCursorActive; }
    void AddMouseCursorObserver(UIMouseCursorObserver* observer);
    void RemoveMouseCursorObserver(UIMouseCursorObserver* observer);

    // Once per frame, in this order: time to whole ticks (clocks,
    // effectors, hover), the context hold, the tooltip countdown, the drop
    // state; then the frame notification.
    void Update();
    // The root page, then (while the UI owns the mouse) the drag image and
    // the cursor.
    void Render(UICanvas& canvas);
    // Input dispatch; true when the message was consumed.
    bool ProcessEvent(const UIMessage& message);
    // Starts (or, with two nulls, ends) a drag.
    void StartDrag(UIWidget* source, UIWidget* object);
    // The widget under the point that accepts the dragged object's type,
    // climbing through DropToParent; dropOk tells whether it takes it here.
    UIWidget* FindDropTarget(UIPoint point, bool& dropOk);
    UIWidget* FindDropTarget(UIPoint point);
    // Shows the widget above everything on the context page; null closes it.
    void PushContextWidget(UIWidget* widget, int32_t placement, bool keepOnScreen);
    UIPage* GetContextPage() const { return mContextPage.Get(); }

    UIWidget* GetPressedWidget() const { return mPressedWidget.Get(); }
    UIWidget* GetDragObject() const { return mDragObject.Get(); }
    UIWidget* GetDragSource() const { return mDragSource.Get(); }
    bool IsDropOk() const { return mDropOk; }
    int32_t GetDragCount() const { return mDragCount; }
    uint32_t GetLastTickTime() const { return mLastTickTime; }
    void SetShowDragImage(bool show) { mShowDragImage = show; }
    void SetTooltipDelay(int32_t ticks) { mTooltipDelay = ticks; }
    int32_t GetTooltipCountdown() const { return mTooltipCountdown; }
    // Sends code 0 once per frame that sees the update.
    UINotificationServer& GetNotificationServer() { return mNotificationServer; }

    void SetSoundCanvas(UISoundCanvas* canvas) { mSoundCanvas = canvas; }
    UISoundCanvas* GetSoundCanvas() const { return mSoundCanvas; }
    void SetScriptEngine(UIScriptEngine* engine) { mScriptEngine = engine; }
    UIScriptEngine* GetScriptEngine() const { return mScriptEngine; }
    // Nothing without a sound canvas (or for an empty name).
    void PlaySound(std::string_view name);
    // The script narrowed and run for the widget; the error text is dropped.
    void ExecuteScript(const std::u16string& script, UIWidget* widget);

    // Factories are asked in registration order.
    void AddCanvasFactory(UICanvasFactory* factory);
    void RemoveCanvasFactory(UICanvasFactory* factory);
    // "group:name" or "name" (empty group): the cached canvas, else the first
    // canvas a factory makes, named with the whole text and kept.
    UICanvas* GetCanvas(const std::u16string& name);
    UICanvas* GetCanvas(std::string_view group, std::string_view name);

    const UIPackModeTable& GetPackModeTable() const { return mPackModes; }

    // The glyph cache that text styles with UseCachedFont ask (not owned).
    void SetFontManager(UICachedFontManager* manager) { mFontManager = manager; }
    UICachedFontManager* GetFontManager() const { return mFontManager; }

private:
    struct RunningEffector {
        UIRef<UIEffector> effector;
        UIRef<UIBaseObject> target;
    };
    using RunningList = std::vector<RunningEffector>;

    // Takes the pairs the predicate selects out of the list; the caller lets
    // them go after the list is consistent again, because releasing an object
    // may destroy others that look into the list.
    template <class Predicate>
    RunningList TakePairs(Predicate selects, bool firstOnly);

    // Steps of ProcessEvent.
    bool ProcessMouseMove(const UIMessage& message);
    bool ProcessMouseButton(const UIMessage& message);
    bool ProcessKey(const UIMessage& message);
    bool FinishEvent(const UIMessage& message);
    void ReleasePressed();
    bool DragUnderWay() const { return mDragObject && mDragSource; }
    // Cancels the drag with DragCancel to the target, the source and its
    // parent.
    void CancelDrag(UIPoint at);
    void RenderDragImage(UICanvas& canvas);
    // Draws the cursor for the start widget; the cursor drawn, or null.
    const UICursor* RenderCursor(UICanvas& canvas, UIWidget* start);
    void RenderTooltip(UICanvas& canvas, UIWidget* start, const UICursor* cursor);
    // Whole ticks since the root page was set that were not counted yet.
    uint32_t TakeElapsedTicks(uint32_t now);

    bool mDestroying = false;
    UIRef<UIPage> mRootPage;
    int32_t mTooltipCountdown = 0;
    int32_t mTooltipDelay = 0;
    UIPoint mMousePosition;
    UIPoint mPressPosition;
    UIRef<UIWidget> mPressedWidget;
    UIRef<UIWidget> mDragObject;
    UIRef<UIWidget> mDragSource;
    float mDragThreshold = 5.0f;
    UIPoint mDragOffset;
    bool mShowDragImage = true;
    bool mDropOk = false;
    bool mDragArmed = false;
    // Ticks are counted exactly from the time the root page was set: the
    // elapsed milliseconds (64 bits, so the 32-bit clock may wrap) times 60
    // over 1000, less the ticks already counted.  lastTickTime is the time
    // of the last whole tick.
    uint32_t mLastTickTime = 0;
    uint32_t mTickBaseTime = 0;
    uint32_t mLastSeenTime = 0;
    uint64_t mElapsedMs = 0;
    uint64_t mTicksCounted = 0;
    bool mMouseCursorActive = true;
    bool mHoverRefresh = true;
    bool mClockObserved = false;
    UINotificationServer mNotificationServer;
    int32_t mHoldKind = UIMessage::LeftButtonDown;
    int32_t mHoldDelay = 15;
    int32_t mHoldCountdown = 0;
    bool mHoldArmed = false;
    UIPoint mHoldPosition;
    int32_t mDragArmKind = UIMessage::LeftButtonDown;
    int32_t mDropKind = UIMessage::LeftButtonUp;
    // Left shift, right shift, left control, right control, left alt, right
    // alt, left, middle and right button: what must be held for drag
    // handling on mouse moves.
    bool mDragButtonFilter[9] = {false, false, false, false, false, false, true, false, false};
    int32_t mDragCount = 0;
    UIRef<UIPage> mContextPage;
    uint32_t mLastUpdateTime = 0;
    bool mHoverTimeSeen = false;
    uint32_t mHoverSeenTime = 0;
    int32_t mLastPressKind = 0;
    uint32_t mLastPressTick = 0;
    int32_t mDoubleClickTicks = 24;
    std::vector<UIMouseCursorObserver*> mCursorObservers;
    std::vector<UIMouseCursorObserver*> mPendingCursorObservers;
    UISoundCanvas* mSoundCanvas = nullptr;
    UIScriptEngine* mScriptEngine = nullptr;
    UICachedFontManager* mFontManager = nullptr;
    std::map<std::string, std::map<std::string, UIRef<UICanvas>>> mCanvasCache;
    std::vector<UICanvasFactory*> mCanvasFactories;
    UIPackModeTable mPackModes;
    std::set<UIClock*> mClocks;
    std::vector<UILocalizedStringFactory*> mStringFactories;
    // Keys found by view, so a lookup copies nothing.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view key) const {
            return std::hash<std::u16string_view>{}(key);
        }
    };
    std::unordered_map<std::u16string, std::string, KeyHash, std::equal_to<>> mStringKeyCache;
    RunningList mRunningEffectors;
    std::unique_ptr<UIClock> mGlobalClock;
};
