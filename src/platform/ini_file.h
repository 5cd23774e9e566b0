#pragma once
// Reading INI files the way the Windows profile functions do: section and key names ignore
// case, the first matching section and key win, values are trimmed and lose one pair of
// matching quotes, ';' lines are comments.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
  public:
    // nullopt when the file cannot be read.
    static std::optional<IniFile> Load(const std::filesystem::path& fileName);
    // Parses file text (a leading UTF-8 BOM is skipped; CR LF or LF line ends).
    static IniFile Parse(std::string_view text);

    // Value of key in section; nullopt when either is missing.
    std::optional<std::string> GetString(std::string_view section, std::string_view key) const;
    // Lines of the first matching section in file order, trimmed, without comments and blank
    // lines ("key=value" as written; lines without '=' as they are). Empty when missing.
    std::vector<std::string> GetSectionEntries(std::string_view section) const;

  private:
    struct Section {
        std::string name;
        std::vector<std::string> entries;
    };
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> sections_;
};

// Value of Key in Section of the file, or "" when the file, section or key is missing.
std::string ReadIniString(const std::filesystem::path& FileName, std::string_view Section,
                          std::string_view Key);

}  // namespace platform
