#pragma once
// The key-value preference store: integer, float and text values under
// case-sensitive text keys, kept in `prefs.json` in the save directory.
//
// File format: {"version": 1, "int": {...}, "float": {...}, "string": {...}}.
// Writes are atomic (see atomic_file.hpp) and happen at the end of any frame in
// which a value changed (FlushIfDirty) and at quit; a failing write keeps the
// previous file, is logged once and retried. The file is mode 0600.
//
// Reading, three cases:
//   - no file: a first launch, the store starts empty;
//   - a file whose content the store cannot take (not JSON, wrong kinds, an int
//     beyond 32 bits, a float beyond float range): moved aside as
//     `prefs.json.corrupt-<unix time>` (then "-1", "-2"... so no copy is ever
//     overwritten), a warning is logged, the store starts empty;
//   - something there that cannot be read at all (no permission, a folder, a
//     FIFO): an error is logged, the store starts empty, and it never writes
//     over that file this session (the progress is there, only unseen).
// Values that JSON cannot hold (infinite or NaN floats) are refused by SetFloat.

#include <optional>
#include <string>

namespace engine {

class Prefs {
public:
    /// Opens the store in `directory` (created if missing) and loads it.
    /// An empty directory keeps the store in memory only (tests).
    static void Open(const std::string& directory);
    /// The save directory: --prefs-dir, else $XDG_DATA_HOME/korvanta, else ~/.local/share/korvanta.
    static std::string DefaultDirectory();
    static const std::string& Directory();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the file now if anything changed since the last write. Returns
    /// false if the write failed (the values stay in memory and are retried).
    static bool FlushIfDirty();
    /// Writes the file now.
    static bool Save();
    static bool IsDirty();
    /// The last write error, if the last write failed (or why saving is off).
    static std::optional<std::string> LastError();
};

}  // namespace engine
