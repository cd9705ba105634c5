#include "ProgramSessions.h"

#include "ProgramClient.h"

void ProgramSessions::Pump(uint32_t milliseconds) {
    mClient.TakeLoginTurn();
    ClientSessions::Pump(milliseconds);
}

void ProgramSessions::DrawWorld(float dt) {
    ClientSessions::DrawWorld(dt);
    mClient.AfterWorldPass();
}
