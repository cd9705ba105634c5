/*
 * Checks how SdlIme turns SDL text-editing events into compositions and their ends. Events are
 * pushed into SDL's queue and fetched with Poll, which must leave other kinds of event where they
 * are.
 */
#include "platform/input/SdlIme.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using platform::InputMethodEvent;
using platform::input::SdlIme;

// Text-editing events pushed into SDL's own queue under the dummy driver.
class SdlImeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ime_ = std::make_unique<SdlIme>();
        ASSERT_TRUE(ime_->IsReady()) << SDL_GetError();
        // Starting SDL may queue events of its own, and the first test counts on finding just its
        // key press at the end.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ime_.reset();
    }

    static void PushEditing(const char* utf8, int start) {
        SDL_Event event{};
        event.type = SDL_TEXTEDITING;
        // The event is zeroed and the copy stops one byte short, so the text stays terminated even
        // when cut.
        std::strncpy(event.edit.text, utf8, sizeof(event.edit.text) - 1);
        event.edit.start = start;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<SdlIme> ime_;
};

TEST_F(SdlImeTest, CompositionsAreReportedAndAnEmptiedOneEndsWhileOtherEventsStay) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    PushEditing("\xE3\x81\x8B", 1);
    // One empty editing event yields two reports: a composition with empty text, then the end.
    PushEditing("", 0);

    InputMethodEvent event;
    ASSERT_TRUE(ime_->Poll(event));
    EXPECT_EQ(event.kind, InputMethodEvent::Kind::kComposition);
    EXPECT_EQ(event.text, "\xE3\x81\x8B");
    EXPECT_EQ(event.cursor, 1);
    ASSERT_TRUE(ime_->Poll(event));
    EXPECT_EQ(event.kind, InputMethodEvent::Kind::kComposition);
    EXPECT_EQ(event.text, "");
    ASSERT_TRUE(ime_->Poll(event));
    EXPECT_EQ(event.kind, InputMethodEvent::Kind::kCompositionEnded);
    EXPECT_FALSE(ime_->Poll(event));

    // The key press is left for the input devices.
    SDL_Event rest;
    // The key was queued ahead of the editing events, so Poll has to pick by type and not take the
    // head of the queue.
    ASSERT_EQ(SDL_PeepEvents(&rest, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    EXPECT_EQ(rest.type, static_cast<uint32_t>(SDL_KEYDOWN));
}

TEST_F(SdlImeTest, SwitchingOffEndsAComposition) {
    PushEditing("ka", 2);
    InputMethodEvent event;
    ASSERT_TRUE(ime_->Poll(event));
    // No SDL event is pushed for this end; switching off with "ka" still open produces it, and
    // once only.
    ime_->Enable(false);
    ASSERT_TRUE(ime_->Poll(event));
    EXPECT_EQ(event.kind, InputMethodEvent::Kind::kCompositionEnded);
    ime_->SetTextRect(10, 20, 100, 16);  // accepted without a window
    EXPECT_FALSE(ime_->Poll(event));
}

}  // namespace
