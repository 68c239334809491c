#pragma once
// Support for the sanitizer build (preset "asan").
//
// The GL driver and the libraries SDL opens are unloaded when the window
// closes; a leak checker that runs at exit then sees their allocations with
// no library to name, and no suppression can tell a driver's own leak from
// ours. Under the sanitizer build the window code pins every loaded library
// before it closes, so each report names its library.

namespace engine::platform {

/// Keeps every shared library loaded now in memory to the end of the
/// process. Does nothing outside the sanitizer build.
void PinLoadedLibrariesForLeakReports();

}  // namespace engine::platform
