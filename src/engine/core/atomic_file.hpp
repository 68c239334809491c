#pragma once
// Files that are replaced whole or not at all, and files read without
// surprises. The save file and the game-services file go through these.
//
// WriteFileAtomically: a reader (or the next start after a crash or a kill at
// any moment) sees the old file or the new one, never a mix and never nothing.
// The data goes to a fresh temporary file beside the target, created
// exclusively (never through a link planted there), flushed to disk, renamed
// over the target, and the folder is flushed so the rename itself lasts. On
// failure the old file is untouched and the temporary is removed.
//
// ReadSmallFile: reads a regular file of bounded size without blocking on a
// FIFO or a device, and says whether the file is missing (a first launch) or
// present but unreadable (which the caller must not mistake for a first launch).

#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine {

/// Replaces `path` with `data` atomically; new files get `mode`. False with
/// `error` ("open: Permission denied") when it could not.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr,
                         mode_t mode = 0600);

/// Removes the temporaries a writer killed mid-write left beside `path`.
void RemoveStaleTemporaries(const std::string& path);

enum class ReadResult { Ok, Missing, Unreadable };

/// Reads `path` whole into `out`. Missing: no file there. Unreadable: there is
/// something there that cannot be read as a file of at most `maxBytes` (no
/// permission, a folder, a FIFO or device, too large); `error` says what.
ReadResult ReadSmallFile(const std::string& path, std::string& out, std::string* error = nullptr,
                         size_t maxBytes = 16u << 20);

/// A name beside `path` that does not exist yet: `path` + `suffix`, then
/// `path` + `suffix` + "-1", "-2", ... (for copies kept aside).
std::string UnusedName(const std::string& path, const std::string& suffix);

}  // namespace engine
