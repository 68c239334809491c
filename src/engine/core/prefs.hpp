#pragma once
// The key-value preference store: integer, float and text values under
// case-sensitive text keys, kept in `prefs.json` in the save directory.
//
// File format: {"version": 1, "int": {...}, "float": {...}, "string": {...}}.
// Writes are atomic (temporary file, flush, fsync, rename) and happen at the
// end of any frame in which a value changed (FlushIfDirty) and at quit. A file
// that cannot be read is moved aside as `prefs.json.corrupt-<unix time>`, a
// warning is logged, and the store starts empty. The file is mode 0600.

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
    /// The last write error, if the last write failed.
    static std::optional<std::string> LastError();
};

}  // namespace engine
