#include "ProgramSessions.h"

#include "FrameJournal.h"
#include "ProgramClient.h"

void ProgramSessions::Pump(uint32_t milliseconds) {
    frame_journal::Note("pump");
    mClient.TakeLoginTurn();
    ClientSessions::Pump(milliseconds);
}

void ProgramSessions::ProcessKeyMap(KeyMapManager& keys) {
    frame_journal::Note("keys");
    ClientSessions::ProcessKeyMap(keys);
}

void ProgramSessions::UpdateGame(float dt) {
    frame_journal::Note("game");
    ClientSessions::UpdateGame(dt);
}

bool ProgramSessions::DrawWorld(float dt) {
    frame_journal::Note("world");
    const bool loadingPage = ClientSessions::DrawWorld(dt);
    mClient.AfterWorldPass(loadingPage);
    return loadingPage;
}
