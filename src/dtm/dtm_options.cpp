/*
 * Fills one instance's option flags from the INI file, on top of the defaults its member
 * initialisers have already set. Entries are applied in the order the section lists them, and one
 * without "=" or with an unknown key changes nothing.
 */
#include "dtm/dtm_options.h"

#include <optional>
#include <string_view>

#include "platform/ini_file.h"
#include "platform/vb_string.h"

namespace dtm {

clsDTMOptions::clsDTMOptions(const std::filesystem::path& iniPath) {
    ReadOptionsFile(iniPath);
}

void clsDTMOptions::ReadOptionsFile(const std::filesystem::path& Path) {
    const std::optional<platform::IniFile> ini = platform::IniFile::Load(Path);
    if (!ini) return;

    for (const std::string& entry : ini->GetSectionEntries("DTMOptions")) {
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const std::string_view key = std::string_view(entry).substr(0, eq);
        const std::string value = platform::UCase(platform::Trim(entry.substr(eq + 1)));
        // After trimming and upper-casing, " no " counts as NO and switches a display option off,
        // while "0" or an empty value switches it on.
        const bool notNo = value != "NO";

        if (key == "DisplayParameterToolTips") {
            m_DisplayParameterToolTips = notNo;
        } else if (key == "DisplayNavigationToolTips") {
            m_DisplayNavigationToolTips = notNo;
        } else if (key == "AutoSwitchOptionalParameters") {
            m_AutoSwitchOptionalParameters = notNo;
        } else if (key == "VisibleOptionalParameters") {
            m_VisibleOptionalParameters = notNo;
        } else if (key == "AutoConnect") {
            m_AutoConnect = value == "YES";
        }
    }
}

}  // namespace dtm
