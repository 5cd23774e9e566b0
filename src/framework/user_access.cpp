/*
 * Turns the FDT user information XML into the user's level, names and two flags. Config resets the
 * members, finds the FDTUserInformation element, maps its role through LevelOfRole and then lets
 * the flags raise the level. When it returns false, the user is left as a nameless observer
 * without flags.
 */
#include "framework/user_access.h"

#include <algorithm>

#include "framework/xml_helpers.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// An FDT boolean attribute: "1" or "true" (any case) is true; anything else, and a missing
// attribute, is false (the schema default).
bool ReadFlag(const platform::XmlNode& node, const char* name) {
    auto text = node.GetAttribute(name);
    if (!text) return false;
    std::string value = platform::Trim(*text);
    return value == "1" || platform::SameText(value, "true");
}

}  // namespace

int32_t UserAccess::LevelOfRole(const std::string& role) {
    static const struct {
        const char* Role;
        int32_t Level;
    } kRoles[] = {
        {"observer", kUserLevelObserver},
        {"operator", kUserLevelOperator},
        {"maintenance", kUserLevelMaintenance},
        {"planningEngineer", kUserLevelPlanningEngineer},
    };
    const std::string trimmed = platform::Trim(role);
    for (const auto& entry : kRoles) {
        if (platform::SameText(trimmed, entry.Role)) return entry.Level;
    }
    // No level: Config tells an unknown role by the negative value, so the level constants must
    // not be negative.
    return -1;
}

bool UserAccess::Config(const std::string& userInformationXml) {
    // Reset before parsing, so a failed call keeps no rights from an earlier user.
    m_UserLevel = kUserLevelObserver;
    m_UserName.clear();
    m_ProjectName.clear();
    m_Administrator = false;
    m_OemService = false;

    auto doc = XMLHelpers::createDocFromXML(userInformationXml);
    if (!doc) return false;
    platform::XmlNode info =
        XMLHelpers::FindFirstElement(doc->DocumentElement(), "FDTUserInformation");
    if (!info) return false;
    // A missing userLevel becomes an empty role, which matches no entry and fails like an unknown
    // one, even if administrator is set.
    const int32_t level = LevelOfRole(info.GetAttribute("userLevel").value_or(""));
    if (level < 0) return false;

    m_UserName = info.GetAttribute("userName").value_or("");
    m_ProjectName = info.GetAttribute("projectName").value_or("");
    m_Administrator = ReadFlag(info, "administrator");
    m_OemService = ReadFlag(info, "oemService");
    m_UserLevel = level;
    // The maximum only raises: an observer with administrator="1" gets the planning engineer's
    // level, and a higher level stays.
    if (m_Administrator) m_UserLevel = std::max(m_UserLevel, kUserLevelPlanningEngineer);
    if (m_OemService) m_UserLevel = std::max(m_UserLevel, kUserLevelOemService);
    return true;
}

}  // namespace framework
