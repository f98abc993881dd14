#pragma once
// The values of the shared run mode while a script is recorded or replayed;
// it is empty in normal work and compared without regard to letter case.

namespace orvane::scripts {

inline constexpr const char* run_mode_recording = "n";
inline constexpr const char* run_mode_replaying = "r";

}  // namespace orvane::scripts
