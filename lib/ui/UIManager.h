#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/UINotification.h"
#include "ui/UIPackRecords.h"
#include "ui/UIRef.h"
#include "ui/UIServices.h"

class UIBaseObject;
class UICanvas;
class UIClock;
class UICachedFontManager;
class UIEffector;
class UILocalizedStringFactory;
class UIWidget;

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

    // The page drawn and fed with input (held).  The frame update and input
    // dispatch that use it come with the pages.
    void SetRootPage(UIWidget* page);
    UIWidget* GetRootPage() const { return mRootPage.Get(); }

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

    bool mDestroying = false;
    UIRef<UIWidget> mRootPage;
    UISoundCanvas* mSoundCanvas = nullptr;
    UIScriptEngine* mScriptEngine = nullptr;
    UICachedFontManager* mFontManager = nullptr;
    std::map<std::string, std::map<std::string, UIRef<UICanvas>>> mCanvasCache;
    std::vector<UICanvasFactory*> mCanvasFactories;
    UIPackModeTable mPackModes;
    std::set<UIClock*> mClocks;
    std::vector<UILocalizedStringFactory*> mStringFactories;
    std::unordered_map<std::u16string, std::string> mStringKeyCache;
    RunningList mRunningEffectors;
    std::unique_ptr<UIClock> mGlobalClock;
};
