#pragma once
// Stand-ins for the windows and routines of subsystems that are not in the program yet.
// The shell calls them where it will call the real routines; when one lands, those call
// sites call it instead and its stand-in is deleted here.

namespace pending {

// Upload without a configuration connection.
void ShowFileUploadOffline();

} // namespace pending
