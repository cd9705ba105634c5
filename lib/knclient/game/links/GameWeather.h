#pragma once
#include <vector>

#include "knclient/engine/weather/Weather.h"
#include "knclient/session/SocialReceivers.h"

class SessionFace;
class WeatherMessage;

// The weather's view of the game session: its zone and whether it is a
// training zone. The start-up installs one on the weather.
class GameWeatherLink final : public WeatherSessionLink {
public:
    explicit GameWeatherLink(const SessionFace& game) : mGame(game) {}
    int32_t GetZoneNumber() const override;
    bool IsTrainingZone() const override;

private:
    const SessionFace& mGame;
};

// The social session's display receiver: the weather message goes to the
// weather, the chat rows to the chat display (the HUD's) once one is set.
// The mail goes to the HUD with the chat rows; the time-of-day call joins
// this receiver as its window comes.
class GameSocialDisplay : public SocialDisplayInterface {
public:
    explicit GameSocialDisplay(Weather& weather) : mWeather(weather) {}
    void ApplyWeather(const WeatherMessage& message) override;
    void SetChatDisplay(SocialDisplayInterface* chat) { mChat = chat; }
    void SetChatFilter(const SetChatFilterMessage& message) override {
        if (mChat != nullptr) {
            mChat->SetChatFilter(message);
        }
    }
    void DisplayIncomingChat(const SnoopMsg& message) override {
        if (mChat != nullptr) {
            mChat->DisplayIncomingChat(message);
        }
    }
    void PrintChatFormat(const char* key, uint32_t value) override {
        if (mChat != nullptr) {
            mChat->PrintChatFormat(key, value);
        }
    }
    void OnMail(const MailMessage& message) override {
        if (mChat != nullptr) {
            mChat->OnMail(message);
        }
    }

    // The message's clouds and storm cells in the weather's form.
    static void Convert(const WeatherMessage& message, std::vector<CloudDrift>& clouds,
                        std::vector<StormCell>& storms);

private:
    Weather& mWeather;
    SocialDisplayInterface* mChat = nullptr;
};
