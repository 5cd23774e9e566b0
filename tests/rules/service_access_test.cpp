// Service access on the real model: the level from the password while changes are tracked,
// the code from the installation's INI file only, and a level that no project can carry.
#include "rules/service_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/i_navigation.h"
#include "dtm/trace.h"
#include "platform/component_info.h"
#include "platform/property_bag.h"
#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// Types passwords into the shared model and checks the access level that the rules derive from
// them, using the code read from the INI file on disk. Type stores the password and announces it,
// Level reads the result, and the counting navigation shows whether the tree was asked to update.
// Navigation, change tracking and the INI file outlive a single case, so the fixture and
// IniOverride put them back.
class CountingNavigation final : public dtm::INavigation {
  public:
    void UpdateCurTreeStructure() override { ++Updates; }
    int Updates = 0;
};

// Replaces the component's INI file for one scope (nullopt: no file) and restores it.
class IniOverride {
  public:
    explicit IniOverride(const std::optional<std::string>& text)
        : m_Path(platform::ComponentPath("\\Resources\\DTM.ini")) {
        // The old content must be read before the file is opened for writing, which empties it;
        // binary mode brings the same bytes back later.
        std::ifstream in(m_Path, std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        m_Saved = saved.str();
        in.close();
        if (text) {
            // The temporary stream closes at the end of the statement, so the text is written out
            // before the trace switch is reset below.
            std::ofstream(m_Path, std::ios::binary) << *text;
        } else {
            std::filesystem::remove(m_Path);
        }
        // The trace setting stands in the same INI file, so a switch decided from the old text
        // must be dropped.
        dtm::ResetTraceSwitchForTests();
    }
    ~IniOverride() {
        std::ofstream(m_Path, std::ios::binary) << m_Saved;
        dtm::ResetTraceSwitchForTests();
    }
    IniOverride(const IniOverride&) = delete;
    IniOverride& operator=(const IniOverride&) = delete;

  private:
    std::filesystem::path m_Path;
    std::string m_Saved;
};

constexpr const char* kPassword = "ServicePassword";
constexpr const char* kAccess = "AccessProtection";

class ServiceAccessTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        State = dtm::DTMStateOf(M().Ctx());
        ASSERT_NE(State, nullptr);
        m_SavedNavigation = State->Navigation;
        State->Navigation = Navigation;
    }
    // Reset does not cover the navigation or the tracking flag, so both are put back here for the
    // cases that follow.
    void TearDown() override {
        State->Navigation = m_SavedNavigation;
        M().Params().SetTrackChanges(true);
    }

    // Set alone stays silent; DataChanged is what makes the rules run, so the password must be
    // stored first and announced second.
    static void Type(const Variant& password) {
        M().Set(kPassword, password);
        M().Params().DataChanged(M().Element(kPassword), "");
    }
    static const Variant& Level() { return M().Element(kAccess)->TransientValue; }

    std::shared_ptr<dtm::DTMState> State;
    std::shared_ptr<CountingNavigation> Navigation = std::make_shared<CountingNavigation>();

  private:
    platform::ObjectPtr m_SavedNavigation;
};

TEST_F(ServiceAccessTest, PasswordSetsTheLevelWhileChangesAreTracked) {
    struct Case {
        const char* Why;
        Variant Password;
        bool Tracked;
        int Level;  // -1: untouched
    };
    // The type counts as well as the digits: the code given as an Integer yields 64, and so does a
    // missing value.
    const std::vector<Case> cases{
        {"the code", Variant("5190"), true, 192},
        {"one digit off", Variant("5191"), true, 64},
        {"empty", Variant(""), true, 64},
        {"a prefix", Variant("519"), true, 64},
        {"the code as a number", Variant(int16_t{5190}), true, 64},
        {"no value", Variant(), true, 64},
        {"the code while changes are not tracked", Variant("5190"), false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        M().Reset();
        Navigation->Updates = 0;
        // 7 is neither 64 nor 192, so a level the rules left alone can be told from one they
        // wrote.
        M().Set(kAccess, Variant(uint8_t{7}));
        M().Params().SetTrackChanges(c.Tracked);
        Type(c.Password);
        M().Params().SetTrackChanges(true);
        // A wrong password updates the tree too; only the untracked change leaves it alone.
        EXPECT_EQ(Navigation->Updates, c.Tracked ? 1 : 0);
        EXPECT_EQ(Level().VarType(), platform::vbByte);
        EXPECT_EQ(Level().NumericValue(), c.Level < 0 ? 7 : c.Level);
        EXPECT_EQ(M().Count(kAccess), 0);  // written without a notice
    }
    // Written on every run, also when the level stays.
    Type(Variant("5190"));
    // Changes the level without a notice. Getting 192 again from the same password shows that the
    // level is written even when the password has not changed.
    M().Set(kAccess, Variant(uint8_t{7}));
    Type(Variant("5190"));
    EXPECT_EQ(Level().NumericValue(), 192);
}

TEST_F(ServiceAccessTest, CodeIsTheInstallationsSetting) {
    struct Case {
        const char* Why;
        std::optional<std::string> Ini;
        std::string Code;
        std::vector<std::pair<std::string, int>> Passwords;
    };
    const std::vector<Case> cases{
        // Without the setting nobody has service access: the program holds no code.
        {"no INI file", std::nullopt, "", {{"5190", 64}, {"", 64}}},
        {"no key", "[Advanced]\nViewCtrlsOffline=FALSE\n", "", {{"5190", 64}, {"", 64}}},
        {"own code", "[Advanced]\nServiceAccessCode=2468\n", "2468", {{"2468", 192}, {"5190", 64}}},
        {"names in any case, blanks trimmed",
         "[advanced]\nserviceaccesscode = 0042 \n",
         "0042",
         {{"0042", 192}, {"42", 64}}},
        // A value that is no four-digit code grants nobody service access.
        {"five digits",
         "[Advanced]\nServiceAccessCode=12345\n",
         "",
         {{"12345", 64}, {"1234", 64}, {"5190", 64}, {"", 64}}},
        {"empty value", "[Advanced]\nServiceAccessCode=\n", "", {{"", 64}, {"5190", 64}}},
        {"not digits", "[Advanced]\nServiceAccessCode=12a4\n", "", {{"12a4", 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        const IniOverride ini(c.Ini);
        EXPECT_EQ(rules::ServiceAccessCode(), c.Code);
        // The level is not reset between passwords. In the row with its own code it goes from 192
        // to 64, so a wrong password also takes away a level already granted.
        for (const auto& [password, level] : c.Passwords) {
            Type(Variant(password));
            EXPECT_EQ(Level().NumericValue(), level) << '"' << password << '"';
        }
    }
}

TEST_F(ServiceAccessTest, ShippedInstallationHoldsTheCode) {
    const std::filesystem::path saved = platform::App().Path;
    platform::SetComponentFolder(DTM_DEFAULT_COMPONENT_DIR);
    const std::string code = rules::ServiceAccessCode();
    platform::SetComponentFolder(saved);
    EXPECT_EQ(code, "5190");
}

TEST_F(ServiceAccessTest, LevelOfALoadedProjectIsTheStandardLevel) {
    Type(Variant("5190"));
    // Without the raised level beforehand, 64 after loading would prove nothing.
    ASSERT_EQ(Level().NumericValue(), 192);
    platform::PropertyBag bag;
    M().Ctx().WriteToPropBag(bag);
    // A project written elsewhere that claims the service level and carries the password.
    bag.WriteProperty(kAccess, Variant(uint8_t{192}));
    bag.WriteProperty(kPassword, Variant("5190"));
    M().Ctx().ReadFromPropBag(bag);
    // Neither the claimed level nor the password in the bag counts: loading sets 64 and empties
    // the password.
    EXPECT_EQ(Level().NumericValue(), 64);
    EXPECT_EQ(platform::CStr(M().Element(kPassword)->TransientValue), "");
    // Only the password typed again in this session raises the level.
    Type(Variant("5190"));
    EXPECT_EQ(Level().NumericValue(), 192);
}

TEST_F(ServiceAccessTest, CodeNeverReachesTheTrace) {
    const IniOverride ini(
        std::string("[TimeCritical]\nTrace=ExternalFile\n[Advanced]\nServiceAccessCode=7351\n"));
    const std::filesystem::path file = platform::ComponentPath("\\TraceInfoFile.txt");
    // A file left over could supply the marker and hide that the trace is off.
    std::filesystem::remove(file);
    dtm::WriteTrace("ServiceAccessTest", "marker", &M().Ctx());
    Type(Variant("7351"));
    // One digit off, so the level ends at 64 and the trace covers both an accepted and a refused
    // password.
    Type(Variant("7350"));
    EXPECT_EQ(Level().NumericValue(), 64);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    EXPECT_NE(text.str().find("marker"), std::string::npos);  // the trace was on
    EXPECT_EQ(text.str().find("7351"), std::string::npos);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace rules_test
