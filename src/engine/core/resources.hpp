#pragma once
// Text resources by name from the assets folder ("ai_names" reads
// assets/ai_names.txt), and the paths of other asset files.

#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    /// The assets folder: set by SetAssetDirectory, else $KORVANTA_ASSETS, else
    /// ../../assets beside the executable, else the source tree's assets.
    static const std::string& AssetDirectory();
    static void SetAssetDirectory(const std::string& dir);
    /// The text of assets/<name>.txt, or nothing when it is missing. Names hold
    /// only letters, digits, '_', '-', '.' and '/', never "..": others read as missing.
    static std::optional<std::string> LoadText(const std::string& name);
    /// Full path of a file below the assets folder (same name rules; empty when refused).
    static std::string Path(const std::string& relative);
    /// Reads a whole file below the assets folder.
    static std::optional<std::string> ReadFile(const std::string& relative);
};

}  // namespace engine
