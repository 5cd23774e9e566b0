#pragma once
// The user options of one DTM instance, read once from section [DTMOptions] of the INI file
// when the instance is created and kept for its life. A change of the file reaches only
// instances created afterwards.

#include <filesystem>
#include <string>

#include "platform/component_info.h"
#include "platform/variant.h"

namespace dtm {

class clsDTMOptions : public virtual platform::Object {
  public:
    // Sets the defaults and reads the options file (a missing file keeps the defaults).
    explicit clsDTMOptions(
        const std::filesystem::path& iniPath = platform::ComponentPath("\\Resources\\DTM.ini"));

    std::string ClassName() const override { return "clsDTMOptions"; }

    bool DisplayParameterToolTips() const { return m_DisplayParameterToolTips; }
    void SetDisplayParameterToolTips(bool value) { m_DisplayParameterToolTips = value; }
    bool DisplayNavigationToolTips() const { return m_DisplayNavigationToolTips; }
    void SetDisplayNavigationToolTips(bool value) { m_DisplayNavigationToolTips = value; }
    bool AutoSwitchOptionalParameters() const { return m_AutoSwitchOptionalParameters; }
    void SetAutoSwitchOptionalParameters(bool value) { m_AutoSwitchOptionalParameters = value; }
    bool VisibleOptionalParameters() const { return m_VisibleOptionalParameters; }
    void SetVisibleOptionalParameters(bool value) { m_VisibleOptionalParameters = value; }
    bool AutoConnect() const { return m_AutoConnect; }
    void SetAutoConnect(bool value) { m_AutoConnect = value; }

  private:
    // Applies the "key=value" entries of [DTMOptions]: keys match exactly (case and blanks),
    // values are trimmed; the four display options are True unless the value is "NO",
    // AutoConnect is True only for "YES" (both ignoring case); the last entry of a key wins.
    void ReadOptionsFile(const std::filesystem::path& Path);

    bool m_DisplayParameterToolTips = true;
    bool m_DisplayNavigationToolTips = true;
    bool m_AutoSwitchOptionalParameters = true;
    bool m_VisibleOptionalParameters = true;
    bool m_AutoConnect = false;
};

}  // namespace dtm
