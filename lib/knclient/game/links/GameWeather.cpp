/*
 * Hands weather its zone facts from the session and turns a weather message into plain cloud and
 * storm lists, which reach the weather in one call.
 */
#include "knclient/game/links/GameWeather.h"

#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/ZoneInfoMessage.h"

int32_t GameWeatherLink::GetZoneNumber() const {
    return mGame.GetZone();
}

bool GameWeatherLink::IsTrainingZone() const {
    return SessionFace::IsTrainingZone();
}

void GameSocialDisplay::Convert(const WeatherMessage& message, std::vector<CloudDrift>& clouds,
                                std::vector<StormCell>& storms) {
    // Emptied first, so reused vectors end up with this message's entries alone; a message without
    // clouds or storms gives empty lists.
    clouds.clear();
    storms.clear();
    for (const WeatherCloud& cloud : message.GetClouds()) {
        clouds.push_back(
            {cloud.mZoneId, cloud.mValue1, cloud.mValue2, cloud.mDriftX, cloud.mDriftY});
    }
    for (const WeatherStorm& storm : message.GetStorms()) {
        // Both are 8-bit fields on the wire.
        storms.push_back({storm.mX, storm.mY, static_cast<uint8_t>(storm.mValue1 & 0xFFu),
                          static_cast<uint8_t>(storm.mValue2 & 0xFFu)});
    }
}

void GameSocialDisplay::ApplyWeather(const WeatherMessage& message) {
    std::vector<CloudDrift> clouds;
    std::vector<StormCell> storms;
    Convert(message, clouds, storms);
    // Called even when both lists are empty, so the weather hears of that too.
    mWeather.ApplyWeatherMessage(clouds, storms);
}
