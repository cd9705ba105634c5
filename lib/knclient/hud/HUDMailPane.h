#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "knclient/ui/HUDWindow.h"

// The in-game mail pane.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDMailPane : public HUDWindow {
public:
    struct Mail {
        std::u16string sender;
        std::u16string subject;
        std::u16string text;
    };
    // The newest this many mails are kept: the server decides how many come.
    static constexpr size_t kMaxMails = 1000;

    HUDMailPane() = default;

    // A received mail joins the list; true when it was taken.
    bool AddMail(const std::u16string& sender, const std::u16string& subject,
                 const std::u16string& text);
    const std::deque<Mail>& GetMails() const { return mMails; }

private:
    std::deque<Mail> mMails;
};
