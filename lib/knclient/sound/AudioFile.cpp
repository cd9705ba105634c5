/*
 * Sorts a path into mp3, wav or unloadable, then reads the bytes through the asset database unless
 * they are already held.
 */
#include "knclient/sound/AudioFile.h"

#include <cstring>

#include "core/files/DataBaseManager.h"

AudioFile::AudioFile(StringRef path, float now) : name_(path) {
    const char* text = path.c_str();
    // The match is case-sensitive and may sit anywhere in the path, so "A.MP3" ends up unloadable.
    if (std::strstr(text, ".mp3") != nullptr) {
        flags_ = kMp3;
    } else if (std::strstr(text, ".wav") != nullptr) {
        flags_ = kWav;
    } else {
        flags_ = kUnloadable | kUnknownType;
    }
    Load(now);
}

void AudioFile::Load(float now) {
    if (!IsUnloadable() && bytes_.empty()) {
        DataBaseManager& database = DataBaseManager::GetInstance();
        // Music may be registered as loose absolute files ("db_addabsfile");
        // effects come from the packs only.
        const bool previous = database.allowLooseReads;
        database.allowLooseReads = IsMp3();
        bytes_ = database.GetFile(name_);
        // The database is one shared instance, so the changed flag must not outlast this read.
        database.allowLooseReads = previous;
        if (bytes_.empty()) {
            flags_ |= kUnloadable;
        }
    }
    lastUse_ = now;
}

void AudioFile::MarkUnloadable() {
    flags_ |= kUnloadable;
    Release();
}
