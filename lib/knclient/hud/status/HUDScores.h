#pragma once
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class GameScoreUpdateMessage;
class UIButton;
class UIDataSource;
class UIListbox;
class UIText;

// The players of a game-mode match with their scores, highest first, under
// the mode's title and the match's time.  The rabbit window's stats button
// asks the server for a list; each list that arrives fills and shows the
// window, its close button hides it.
class HUDScores : public HUDWindow {
public:
    // What a row keeps beside the list's width.
    static constexpr int32_t kRowMargin = 50;

    explicit HUDScores(const ClientContext& context);
    ~HUDScores() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;
    // A re-packed page: the row template and every row take the list's
    // width.
    void OnPagePacked(UIWidget* page) override;

    // A list of kind 0: title, time and one row per named player of an
    // empire, then the window shows.
    void SetScores(const GameScoreUpdateMessage& message);

    UIText* GetTitleText() const { return mTitleText; }
    UIText* GetTimeText() const { return mTimeText; }
    UIListbox* GetScoreList() const { return mScoreList; }
    UIDataSource* GetScoreSource() const { return mScoreSource; }

private:
    const ClientContext& mContext;
    void Listen(bool on);
    int32_t RowWidth() const;

    UIText* mTitleText = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mCloseButton = nullptr;
    UIText* mTimeText = nullptr;
    UIListbox* mScoreList = nullptr;
    UIDataSource* mScoreSource = nullptr;
};
