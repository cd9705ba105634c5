#pragma once

class SessionFace;

namespace ui_probe {

// The game session the probe's pictures show: the process's one, made on the
// first call (the probe is a tool, which may make it so).
SessionFace& ProbeSession();
// The same session, given its own object manager when it has no
// squad-definition manager yet (that manager watches the session's objects;
// the caller checks it was made).
SessionFace& ProbeSessionWithSquadDefinitions();
// Lets go of the session, so the next run starts as a new process would.
void ReleaseProbeSession();

}  // namespace ui_probe
