#pragma once
// The current user's access level, taken from the frame's FDT user information.
//
// Levels: the role gives 0 observer, 1 operator, 2 maintenance, 3 planning engineer (each role
// has the rights of the ones below it); the administrator flag raises the level to at least
// 3, the OEM-service flag to 4. Data elements name the lowest level that may change them
// (RequiredUserLevel, 1 or 2 in practice); level 0 may look but change nothing.
// Until user information is applied, and after information that is not valid, the user is
// an observer.

#include <cstdint>
#include <string>

#include "platform/variant.h"

namespace framework {

inline constexpr int32_t kUserLevelObserver = 0;
inline constexpr int32_t kUserLevelOperator = 1;
inline constexpr int32_t kUserLevelMaintenance = 2;
inline constexpr int32_t kUserLevelPlanningEngineer = 3;
inline constexpr int32_t kUserLevelOemService = 4;

class UserAccess : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "UserAccess"; }

    // Applies the FDT user-information document (root FDT, element FDTUserInformation with
    // the attributes userLevel, userName, projectName, administrator, oemService). False,
    // and the observer level, when the text does not parse, the element is missing or
    // userLevel is not one of observer, operator, maintenance, planningEngineer (letter case
    // is not significant).
    bool Config(const std::string& userInformationXml);

    int32_t UserLevel() const { return m_UserLevel; }
    void SetUserLevel(int32_t level) { m_UserLevel = level; }

    const std::string& UserName() const { return m_UserName; }
    const std::string& ProjectName() const { return m_ProjectName; }
    bool IsAdministrator() const { return m_Administrator; }
    bool IsOemService() const { return m_OemService; }

    // The level of an FDT role name; -1 for an unknown name.
    static int32_t LevelOfRole(const std::string& role);

  private:
    int32_t m_UserLevel = kUserLevelObserver;
    std::string m_UserName;
    std::string m_ProjectName;
    bool m_Administrator = false;
    bool m_OemService = false;
};

}  // namespace framework
