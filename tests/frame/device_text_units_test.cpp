// Device texts and user units as a person meets them in the terminal session: a text the
// converter fills up with code-0 characters is shown, printed and drawn without the filling,
// and a user-unit factor that no Single can carry is refused where it is typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace {

constexpr const char* kDisplayFlowAt100 =
    "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1";
constexpr const char* kVolumeFlowFactor =
    "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
constexpr const char* kVolumeFlowText =
    "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss";

class DeviceTextUnitsTest : public demo::testing::DemoKeptSessionTest {
  protected:
    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(
            session_->Frame().Dtm(session_->Tag())->DTMContext()->Parameters()->Item(path));
    }
    std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The user unit's text comes back from the converter filled up to its field with code-0
// characters. The value keeps them (it goes back as it came), but the row, the value's unit, the
// print of a page and the pictures of the pages end the text before them.
TEST_F(DeviceTextUnitsTest, AFilledTextIsShownPrintedAndDrawnWithoutItsFilling) {
    ASSERT_TRUE(
        Run("new\nupload\nnode Units\nenter \"Volume flow unit\" 245\nwrite\n"
            "download\nupload\n"))
        << err_.str();
    // The value ends before the converter's filling, as every display does.
    ASSERT_EQ(platform::CStr(Element(kVolumeFlowText)->TransientValue), "hl/s");

    out_.str("");
    const std::filesystem::path information = folder_ / "information.svg";
    const std::filesystem::path units = folder_ / "units.svg";
    ASSERT_TRUE(Run(std::string("show ") + kDisplayFlowAt100 +
                    "\nnode \"Measuring page 1\"\nprint current\n"
                    "node \"Device information\" --svg " +
                    information.string() + "\nnode Units --svg " + units.string() + "\n"))
        << err_.str();
    const std::string shown = out_.str();
    SCOPED_TRACE(shown);
    EXPECT_NE(shown.find("value                  1.5 hl/s\n"), std::string::npos);
    EXPECT_NE(shown.find("device value           1.5 hl/s\n"), std::string::npos);
    EXPECT_NE(shown.find("Value at 0 % of display 1 (volume flow)        0 [hl/s]"),
              std::string::npos);
    EXPECT_EQ(shown.find("\\x00"), std::string::npos);

    for (const std::filesystem::path& file : {information, units}) {
        SCOPED_TRACE(file.filename().string());
        const std::string picture = Read(file);
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_string(picture.c_str());
        EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
        EXPECT_EQ(picture.find('\0'), std::string::npos);
        EXPECT_EQ(picture.find("&#0;"), std::string::npos);
    }
    EXPECT_NE(Read(units).find(">hl/s</text>"), std::string::npos);
}

// A factor below the least normal Single is refused where it is typed, as 0 is: the row names
// the input error and the data set keeps its factor, so values held in the user unit come back
// whole when the unit is left again.
TEST_F(DeviceTextUnitsTest, AFactorNoSingleCarriesIsRefusedWhereItIsTyped) {
    ASSERT_TRUE(
        Run("new\nupload\nnode \"Measuring page 1\"\n"
            "enter \"Display 1 line 1 measured value\" 21\nwrite\n"
            "node Units\nenter \"Volume flow unit\" 245\n"))
        << err_.str();
    const datamodel::DataElementRef factor = Element(kVolumeFlowFactor);
    const platform::Variant before = factor->TransientValue;
    for (const char* typed : {"1e-44", "1e-41", "1e-38", "1.1754942E-38"}) {
        SCOPED_TRACE(typed);
        err_.str("");
        EXPECT_FALSE(Run(std::string("enter \"User unit factor, volume flow\" ") + typed + "\n"));
        EXPECT_NE(err_.str().find("out of range: a Float from 1.175494E-38 to 3.402823E+38"),
                  std::string::npos)
            << err_.str();
        EXPECT_TRUE(platform::StrictEquals(factor->TransientValue, before));
    }
    ASSERT_TRUE(
        Run("enter \"User unit factor, volume flow\" 10\n"
            "enter \"Volume flow unit\" 19\nwrite\n"))
        << err_.str();
    const datamodel::DataElementRef value = Element(kDisplayFlowAt100);
    EXPECT_NEAR(platform::CDbl(value->TransientValue), 540, 1e-3);
    EXPECT_NEAR(platform::CDbl(value->DeviceValue), 540, 1e-3);
}

// A usable factor that would take a value held in the user unit beyond a Single (3e38 turns
// 100000 m3/h into more than any Single; 1.2e-38 wears 1.234 m3/h down to a few digits) is
// refused when it is typed: the factor stays, nothing is half converted, and the value comes back
// whole from the converter in the user unit and after the unit is left.
TEST_F(DeviceTextUnitsTest, AFactorThatTakesAHeldValueBeyondASingleIsRefused) {
    const struct {
        const char* family;
        const char* measured;  // the display's measured value
        const char* valueRow;
        const char* valuePath;
        const char* unitRow;
        const char* userUnit;
        const char* factorRow;
        const char* baseUnit;  // the unit the value is typed in
    } families[] = {
        {"volume flow", "21", "Value at 100 % of display 1 (volume flow)", kDisplayFlowAt100,
         "Volume flow unit", "245", "User unit factor, volume flow", "19"},
        {"mass flow", "22", "Value at 100 % of display 1 (mass flow)",
         "s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1",
         "Mass flow unit", "247", "User unit factor, mass flow", "75"},
    };
    const struct {
        const char* value;
        const char* factor;
    } cases[] = {{"100000", "3e38"}, {"1.234", "1.2e-38"}};
    bool first = true;
    for (const auto& f : families) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.family) + " " + c.value + " " + c.factor);
            const std::string enter = "enter \"";
            ASSERT_TRUE(Run(std::string(first ? "new\nupload\n" : "") + "node Units\n" + enter +
                            f.unitRow + "\" " + f.baseUnit +
                            "\nwrite\nnode \"Measuring page 1\"\n" + enter +
                            "Display 1 line 1 measured value\" " + f.measured + "\n" + enter +
                            f.valueRow + "\" " + c.value + "\nwrite\nnode Units\n" + enter +
                            f.unitRow + "\" " + f.userUnit + "\nwrite\n"))
                << err_.str();
            first = false;
            const datamodel::DataElementRef value = Element(f.valuePath);
            const double inUserUnit = platform::CDbl(value->TransientValue);
            err_.str("");
            EXPECT_FALSE(Run(enter + f.factorRow + "\" " + c.factor + "\n"));
            EXPECT_NE(err_.str().find("did not take the value"), std::string::npos) << err_.str();
            ASSERT_TRUE(Run("write\nnode \"Measuring page 1\"\nwrite\nupload\n")) << err_.str();
            EXPECT_FLOAT_EQ(platform::CDbl(value->TransientValue), inUserUnit);
            EXPECT_FLOAT_EQ(platform::CDbl(value->DeviceValue), inUserUnit);
            ASSERT_TRUE(
                Run("node Units\n" + enter + f.unitRow + "\" " + f.baseUnit + "\nwrite\nupload\n"))
                << err_.str();
            EXPECT_FLOAT_EQ(platform::CDbl(value->TransientValue), std::stof(c.value));
            EXPECT_FLOAT_EQ(platform::CDbl(value->DeviceValue), std::stof(c.value));
        }
    }
}

}  // namespace
