#include "ProgramSessions.h"

#include "ProgramClient.h"

void ProgramSessions::Pump(uint32_t milliseconds) {
    mClient.TakeLoginTurn();
    ClientSessions::Pump(milliseconds);
}

bool ProgramSessions::DrawWorld(float dt) {
    const bool loadingPage = ClientSessions::DrawWorld(dt);
    mClient.AfterWorldPass(loadingPage);
    return loadingPage;
}
