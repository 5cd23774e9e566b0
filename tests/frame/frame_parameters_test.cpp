// Parameters as the reference frame shows and sets them: input goes through the DTM's parameter
// link, a refusal names its reason and leaves the value (and the converter) alone; the state
// column, the display of device texts and the masking of passwords.
#include <gtest/gtest.h>

#include <string>

#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "frame/parameter_view.h"
#include "frame/reference_frame_fixture.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace frame_test {
namespace {

constexpr const char* kAmplitude = "p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude";  // 1..98
constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";            // a list
constexpr const char* kHartTag = "p14004_32_hart_tag/p14004_32_hart_tag";  // 8 characters
constexpr const char* kRecordedPassword =
    "p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password";

TEST_F(ReferenceFrameTest, BadInputIsRefusedWithItsReason) {
    SimulatedConverter converter;
    ReferenceFrame frame;
    NewUploadedInstance(frame, converter);
    const auto deviceValues = [&] {
        return std::vector<std::string>{
            platform::CStr(converter.Device.Value(1875, 29)),
            platform::CStr(converter.Device.Value(42096, 33)), converter.Device.Tag(),
            platform::CStr(converter.Device.Value(1716, 29)),
            platform::CStr(converter.Device.Value(kRangeObject, kRangeSub, kRangePosition))};
    };
    const std::vector<std::string> before = deviceValues();

    const struct {
        const char* name;
        const char* path;
        const char* input;
        const char* error;
    } cases[] = {
        {"out of range", kAmplitude, "150", "out of range: allowed 1 .. 98"},
        {"below the range", kAmplitude, "0.5", "out of range: allowed 1 .. 98"},
        {"not a number", kAmplitude, "abc", "not a number: a Float is expected"},
        {"not a number either", kRangePath, "12,5,6", "not a number"},
        // Nothing but blanks may follow a number: another unit is no unit of the row.
        {"a number with a unit", kRangePath, "250.0 g/s", "not a number"},
        {"a number with a whole unit", kRangePath, "250 kg/s", "not a number"},
        {"two decimal points", kAmplitude, "1.2.3", "not a number"},
        {"a number with a tail", kAmplitude, "2.#INF", "not a number"},
        {"a hexadecimal form", kRecordedPassword, "&HFFFF", "not a number"},
        {"an octal form", kAmplitude, "&O17", "not a number"},
        {"beyond the type", kRecordedPassword, "70000", "out of range: a UInt16 holds 0 .. 65535"},
        {"negative for an unsigned type", kRecordedPassword, "-1", "a UInt16 holds 0 .. 65535"},
        {"list key not in the list", kHardwareA, "99",
         "not one of the choices: 1 = Current output"},
        {"list text not in the list", kHardwareA, "Relay output", "not one of the choices"},
        {"text too long", kHartTag, "TOOLONGTAG", "too long: 10 characters, at most 8"},
        {"character not allowed", kHartTag, "ft~1", "a character is not allowed"},
        {"read-only", kOrderCodePath, "QH50011400", "read-only"},
        {"unknown path", "no/such_parameter", "1", "no parameter no/such_parameter"},
        {"a record", "p1875_28_f_tube_amplitude/", "1", "no parameter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = frame.Parameter(kTag, c.path);
        EXPECT_FALSE(frame.SetParameter(kTag, c.path, c.input));
        EXPECT_NE(frame.LastError().find(c.error), std::string::npos) << frame.LastError();
        const auto after = frame.Parameter(kTag, c.path);
        ASSERT_EQ(row.has_value(), after.has_value());
        if (!row) continue;
        EXPECT_EQ(after->Value, row->Value);
        EXPECT_EQ(after->State, "ok") << "no input error outlives the refused edit";
    }
    // A password's value never appears in a message.
    EXPECT_FALSE(frame.SetParameter(kTag, kRecordedPassword, "123456"));
    EXPECT_EQ(frame.LastError().find("123456"), std::string::npos) << frame.LastError();

    // Nothing refused reaches the converter.
    ASSERT_TRUE(frame.Download(kTag)) << frame.LastError();
    EXPECT_EQ(deviceValues(), before);

    // Choices are taken by number and by the text the frame shows; the detected module of
    // terminal A offers only its own choices.
    EXPECT_FALSE(frame.SetParameter(kTag, kHardwareA, "frequency output"));
    ASSERT_TRUE(frame.SetParameter(kTag, kHardwareA, "no function")) << frame.LastError();
    EXPECT_EQ(frame.Parameter(kTag, kHardwareA)->Value, "No function");
    ASSERT_TRUE(frame.SetParameter(kTag, kHardwareA, "1")) << frame.LastError();
    EXPECT_EQ(frame.Parameter(kTag, kHardwareA)->Value, "Current output");
}

// A user whose level is below what the parameter needs finds its row locked.
TEST_F(ReferenceFrameTest, ParameterAboveTheUsersLevelIsLocked) {
    frame::FrameSettings settings;
    settings.UserLevel = "operator";
    ReferenceFrame frame(settings);
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    const std::string before = frame.Parameter(kTag, kAmplitude)->Value;
    EXPECT_FALSE(frame.SetParameter(kTag, kAmplitude, "50"));
    EXPECT_NE(frame.LastError().find("locked: it needs user level 2"), std::string::npos)
        << frame.LastError();
    EXPECT_EQ(frame.Parameter(kTag, kAmplitude)->Value, before);
}

// The state column: "changed" until the value went to the device, "not used" apart from the
// errors; the detail tells the device's value and whether it differs.
TEST_F(ReferenceFrameTest, StateTellsChangedAndNotUsed) {
    SimulatedConverter converter;
    ReferenceFrame frame;
    NewUploadedInstance(frame, converter);
    EXPECT_EQ(frame.Parameter(kTag, kRangePath)->State, "ok");
    size_t notUsed = 0;
    for (const auto& row : frame.Parameters(kTag)) {
        if (row.State == "not used") {
            ++notUsed;
            EXPECT_TRUE(!row.Valid || !row.InUse) << row.Path;
        }
    }
    EXPECT_GT(notUsed, 0u);

    ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "250")) << frame.LastError();
    auto detail = frame.Detail(kTag, kRangePath);
    ASSERT_TRUE(detail.has_value());
    EXPECT_EQ(detail->Row.State, "changed");
    EXPECT_TRUE(detail->DiffersFromDevice);
    ASSERT_TRUE(detail->DeviceValue.has_value());
    EXPECT_NE(*detail->DeviceValue, "250");

    ASSERT_TRUE(frame.Download(kTag)) << frame.LastError();
    detail = frame.Detail(kTag, kRangePath);
    EXPECT_EQ(detail->Row.State, "ok");
    EXPECT_FALSE(detail->DiffersFromDevice);
    EXPECT_EQ(detail->DeviceValue.value_or(""), "250");
}

// A user-unit text typed as the converter holds it is unchanged, although the converter's
// answer keeps the code-0 fill of the text's element; another text differs.
TEST_F(ReferenceFrameTest, AUserUnitTextTypedAsTheConverterHoldsItIsUnchanged) {
    SimulatedConverter converter;
    ReferenceFrame frame;
    NewUploadedInstance(frame, converter);
    // The text, and the unit element that puts it in use with the user unit's code.
    const struct {
        const char* path;
        const char* unit;
        const char* code;
    } texts[] = {
        {"p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss",
         "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss", "245"},
        {"p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss",
         "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss", "247"},
        {"p32383_32_user_unit_text_volume/p32383_32_user_unit_text_volume",
         "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen", "242"},
        {"p32387_32_user_unit_text_mass/p32387_32_user_unit_text_mass",
         "p42199_32_einheitxmasse/p42199_32_einheitxmasse", "244"},
        {"p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte",
         "p42197_32_einheitxdichte/p42197_32_einheitxdichte", "248"},
    };
    for (const auto& [path, unit, code] : texts) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(frame.SetParameter(kTag, unit, code)) << frame.LastError();
        const auto uploaded = frame.Detail(kTag, path);
        ASSERT_TRUE(uploaded.has_value());
        ASSERT_TRUE(uploaded->DeviceValue.has_value());
        const std::string held = *uploaded->DeviceValue;
        ASSERT_FALSE(held.empty());
        for (const std::string& typed : {std::string("x"), held}) {
            SCOPED_TRACE(typed);
            ASSERT_TRUE(frame.SetParameter(kTag, path, typed)) << frame.LastError();
            const auto detail = frame.Detail(kTag, path);
            const bool differs = typed != held;
            EXPECT_EQ(detail->DiffersFromDevice, differs);
            EXPECT_EQ(detail->Row.Changed, differs);
            EXPECT_EQ(DownloadStateText(detail->Row), differs ? "yes, changed" : "no");
        }
    }
}

// A value that must still be given shows "needed", as its row's icon does; only an error goes
// before it.
TEST_F(ReferenceFrameTest, StateTellsNeeded) {
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    const auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(
        frame.Dtm(kTag)->DTMContext()->Parameters()->Find(kRangePath));
    ASSERT_NE(element, nullptr);
    // The input error is derived from the value (a text where a number belongs); the flags
    // give the rest.
    const platform::Variant valid = element->TransientValue.Get();
    struct Case {
        datamodel::StatusFlagValue flags;
        platform::Variant value;
        const char* state;
    };
    const Case cases[] = {
        {datamodel::sfNeeded, valid, "needed"},
        {datamodel::sfNeeded | datamodel::sfChanged, valid, "needed"},
        {datamodel::sfNeeded, platform::Variant("x"), "input error"},
        {0, valid, "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        element->StoreGivenValue(c.value);
        element->SetStatusFlags(c.flags);
        EXPECT_EQ(frame.Parameter(kTag, kRangePath)->State, c.state);
    }
}

TEST_F(ReferenceFrameTest, PasswordsAreMaskedEverywhere) {
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    ASSERT_TRUE(frame.SetParameter(kTag, "ServicePassword", "4711")) << frame.LastError();
    ASSERT_TRUE(frame.SetParameter(kTag, kRecordedPassword, "4712")) << frame.LastError();
    for (const auto& row : frame.Parameters(kTag, "password")) {
        SCOPED_TRACE(row.Path);
        EXPECT_TRUE(row.Secret);
        EXPECT_EQ(row.Value, "********");
    }
    const auto detail = frame.Detail(kTag, "ServicePassword");
    EXPECT_EQ(detail->Row.Value, "********");
    EXPECT_EQ(detail->Default, "");  // no password: nothing to mask
}

TEST(ParameterViewTest, DisplayTextLosesItsPaddingAndControlCharacters) {
    EXPECT_EQ(frame::CleanDisplayText(std::string("FT-410\0\0", 8)), "FT-410");
    EXPECT_EQ(frame::CleanDisplayText("TAG     "), "TAG");
    EXPECT_EQ(frame::CleanDisplayText(std::string("A\0B\x1B[2J", 7)), "A\\x00B\\x1B[2J");
    EXPECT_EQ(frame::CleanDisplayText("  kept  inside"), "  kept  inside");
}

}  // namespace
}  // namespace frame_test
