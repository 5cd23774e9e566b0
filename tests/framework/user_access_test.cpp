/*
 * Checks that UserAccess turns the XML user information handed to Config into a numeric level from
 * 0 to 4, a user name, a project name and two flags. The role sets the level, a set administrator
 * or oemService flag can lift it, to 3 or 4 in these rows, and information that cannot be used
 * makes Config return false. The second test then shows that such a failure also wipes what an
 * earlier good call stored.
 */
#include "framework/user_access.h"

#include <gtest/gtest.h>

#include <string>

namespace framework {
namespace {

// The attributes are pasted in as they are, so the caller brings its own quotes; the project and
// user names are fixed because a later test reads them back.
std::string UserInfo(const std::string& attributes) {
    return "<FDT xmlns=\"x-schema:FDTUserInformationSchema.xml\" "
           "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><FDTUserInformation projectName=\"P1\" "
           "userName=\"tester\" " +
           attributes + "/></FDT>";
}

TEST(UserAccessTest, RolesAndFlagsGiveLevels) {
    struct Case {
        std::string Xml;
        bool Result;
        int32_t Level;
    };
    const Case cases[] = {
        {UserInfo("userLevel=\"observer\""), true, 0},
        {UserInfo("userLevel=\"operator\""), true, 1},
        {UserInfo("userLevel=\"maintenance\""), true, 2},
        {UserInfo("userLevel=\"planningEngineer\""), true, 3},
        {UserInfo("userLevel=\"PlanningEngineer\""), true, 3},
        {UserInfo("userLevel=\"operator\" administrator=\"1\""), true, 3},
        {UserInfo("userLevel=\"planningEngineer\" administrator=\"true\""), true, 3},
        {UserInfo("userLevel=\"maintenance\" oemService=\"1\""), true, 4},
        {UserInfo("userLevel=\"observer\" administrator=\"0\" oemService=\"0\""), true, 0},
        // The element alone, or with another prefix, is accepted.
        {"<FDTUserInformation userLevel=\"maintenance\"/>", true, 2},
        {"<FDT><u:FDTUserInformation xmlns:u=\"x\" userLevel=\"operator\"/></FDT>", true, 1},
        // Not valid: the user is an observer.
        {UserInfo("userLevel=\"superuser\""), false, 0},
        {UserInfo(""), false, 0},
        {"<FDT><Other userLevel=\"operator\"/></FDT>", false, 0},
        {"not xml", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Xml);
        UserAccess access;
        // Starting from 3 proves the reset: if a failed Config left the level alone, the rows that
        // expect 0 would see 3.
        access.SetUserLevel(3);
        EXPECT_EQ(access.Config(c.Xml), c.Result);
        EXPECT_EQ(access.UserLevel(), c.Level);
    }
}

TEST(UserAccessTest, KeepsTheUserAndForgetsHimOnInvalidInformation) {
    UserAccess access;
    EXPECT_EQ(access.UserLevel(), kUserLevelObserver);
    ASSERT_TRUE(access.Config(UserInfo("userLevel=\"operator\" administrator=\"1\"")));
    EXPECT_EQ(access.UserName(), "tester");
    EXPECT_EQ(access.ProjectName(), "P1");
    EXPECT_TRUE(access.IsAdministrator());
    EXPECT_FALSE(access.IsOemService());

    EXPECT_FALSE(access.Config("<FDT/>"));
    EXPECT_EQ(access.UserName(), "");
    EXPECT_FALSE(access.IsAdministrator());
    EXPECT_EQ(access.UserLevel(), kUserLevelObserver);
}

}  // namespace
}  // namespace framework
