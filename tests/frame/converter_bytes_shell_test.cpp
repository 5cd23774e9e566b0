// What the converter holds goes back as it holds it where nobody changed it, in the terminal
// session with the simulated converter: a date no calendar has is not read as the project's
// date and is never written over, and numbers and dates that no conversion gives back bit for
// bit (a temperature at or below 0 K shown in degC, the date 250/250/250) go back in the bytes
// the converter sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "device/simulated_device.h"

namespace {
namespace converter_bytes {

constexpr const char* kDate = "p14008_32_hart_date/p14008_32_hart_date";
constexpr uint16_t kDateObject = 14008;
constexpr const char* kLeftOut =
    "left out values the converter answered and that could not be read";

class ConverterBytesShellTest : public demo::testing::ConverterChangeTest {
  protected:
    void SetUp() override {
        ConverterChangeTest::SetUp();
        options_.OrderCode = "QH520114CC";
    }
    void Preset(uint16_t object, std::vector<uint8_t> bytes, int position = 5) {
        ASSERT_TRUE(Device().SetValueBytes({object, 33}, position, bytes));
    }
    std::vector<uint8_t> AtConverter(uint16_t object, size_t count, size_t from = 0) {
        const std::vector<uint8_t> bytes = *Device().ObjectBytes({object, 33});
        return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
                bytes.begin() + static_cast<std::ptrdiff_t>(from + count)};
    }
    std::string Trace() { return out_.str() + err_.str(); }
    // The entries of the converter's bytes in the instance file that differ from those of
    // `was`, each marked - or +.
    std::string BytesChangedFrom(const std::string& was) {
        const auto lines = [](const std::string& text) {
            std::multiset<std::string> all;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                if (line.find(".DeviceBytes\"") != std::string::npos) all.insert(line);
            }
            return all;
        };
        const std::multiset<std::string> before = lines(was);
        const std::multiset<std::string> now = lines(FileText());
        std::string changed;
        for (const std::string& line : before) {
            if (!now.contains(line)) changed += "\n- " + line;
        }
        for (const std::string& line : now) {
            if (!before.contains(line)) changed += "\n+ " + line;
        }
        return changed;
    }
    std::string FileText() {
        std::ifstream in(session_->Frame().InstanceFile(session_->Tag()), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

std::vector<uint8_t> SingleBytes(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

// The converter's date is unknown where its answer names no calendar date: the row claims no
// device value, and the download and the page's write leave the date out and name it, also
// after a reopen, until a date is set (or an upload brings one).
TEST_F(ConverterBytesShellTest, ADateNoCalendarHasIsLeftOutAndNamedUntilADateIsStored) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Named;
        bool EndByUpload;  // else by a `set`
    };
    const Case cases[] = {
        {"day 0", {0, 12, 126}, "day 0, month 12, year byte 126", false},
        {"month 13", {18, 13, 126}, "day 18, month 13, year byte 126", true},
        {"30 February", {30, 2, 105}, "day 30, month 2, year byte 105", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(RunIn(c.Name, "new\nupload\nsave\n")) << Trace();
        Preset(kDateObject, c.Bytes);
        EXPECT_FALSE(Script("upload\n"));
        EXPECT_NE(out_.str().find("No such date"), std::string::npos) << Trace();
        EXPECT_TRUE(Element(kDate)->DeviceValue.IsEmpty());
        ASSERT_TRUE(Script(std::string("show ") + kDate + "\n")) << Trace();
        EXPECT_NE(out_.str().find("device value           unknown"), std::string::npos) << Trace();

        const auto leftOutAndNamed = [&](const std::string& door, const std::string& script) {
            SCOPED_TRACE(door);
            Device().ClearRequests();
            EXPECT_TRUE(Script(script)) << Trace();
            EXPECT_NE(out_.str().find(kLeftOut), std::string::npos) << Trace();
            EXPECT_NE(out_.str().find(c.Named), std::string::npos) << Trace();
            EXPECT_EQ(AtConverter(kDateObject, 3), c.Bytes);
        };
        leftOutAndNamed("download", "download\n");
        leftOutAndNamed("page write", "nav\nnode HART\nwrite\nnav close\n");
        ASSERT_TRUE(Script("save\nclose\nopen\n")) << Trace();
        leftOutAndNamed("download after a reopen", "download\n");
        leftOutAndNamed("page write after a reopen", "nav\nnode HART\nwrite\nnav close\n");

        if (c.EndByUpload) {
            Preset(kDateObject, {3, 3, 105});
            ASSERT_TRUE(Script("upload\n")) << Trace();
            Preset(kDateObject, {1, 1, 100});  // a date the download must write back
            ASSERT_TRUE(Script("download\n")) << Trace();
            EXPECT_EQ(AtConverter(kDateObject, 3), (std::vector<uint8_t>{3, 3, 105}));
        } else {
            ASSERT_TRUE(Script(std::string("set ") + kDate + " 2025-03-04\ndownload\n")) << Trace();
            EXPECT_EQ(AtConverter(kDateObject, 3), (std::vector<uint8_t>{4, 3, 125}));
        }
        EXPECT_EQ(out_.str().find(kLeftOut), std::string::npos) << Trace();
        // Ended for good: a reopen does not bring the state back.
        ASSERT_TRUE(Script("save\nclose\nopen\ndownload\n")) << Trace();
        EXPECT_EQ(out_.str().find(kLeftOut), std::string::npos) << Trace();
    }
}

// A number the converter holds goes back bit for bit where nobody changed it: temperatures at
// or below 0 K shown in degC (also through K and back, and after a reopen), the zero point's
// temperature the zero-point calibration writes back from the data set, and the date
// 250/250/250, which reads as no date (also after a reopen).
TEST_F(ConverterBytesShellTest, TheConvertersNumbersAndDatesGoBackInTheirBytes) {
    // The reference temperature, a Single in K held in degC.
    constexpr uint16_t kReference = 53270;
    constexpr const char* kTemperatureUnit =
        "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur";
    ASSERT_TRUE(Run("new\nupload\nsave\n")) << Trace();
    for (const float kelvin : {0.0F, -5.0F, -1.0F, 1e-30F, 233.15F}) {
        SCOPED_TRACE(kelvin);
        Preset(kReference, SingleBytes(kelvin));
        ASSERT_TRUE(Script("upload\n")) << Trace();
        Preset(kReference, SingleBytes(20.0F));  // a number the download must write back
        ASSERT_TRUE(Script("download\n")) << Trace();
        EXPECT_EQ(AtConverter(kReference, 4), SingleBytes(kelvin));
        // A unit change converts the shown value, not the converter's: in K and back in degC.
        for (const char* unit : {"35", "32"}) {
            ASSERT_TRUE(Script(std::string("set ") + kTemperatureUnit + " " + unit + "\n"))
                << Trace();
            Preset(kReference, SingleBytes(20.0F));
            ASSERT_TRUE(Script("download\n")) << Trace();
            EXPECT_EQ(AtConverter(kReference, 4), SingleBytes(kelvin)) << unit;
        }
        // The project file keeps the bytes beside the value: after a reopen, in degC and
        // through K and back.
        ASSERT_TRUE(Script("save\nclose\nopen\n")) << Trace();
        // The file holds the bytes as the data set holds them: a save right after the open
        // writes them as they were.
        const std::string opened = FileText();
        ASSERT_TRUE(Script("save\n")) << Trace();
        EXPECT_EQ(BytesChangedFrom(opened), "") << "saved after the open";
        for (const char* unit : {"", "35", "32"}) {
            if (*unit != '\0') {
                ASSERT_TRUE(Script(std::string("set ") + kTemperatureUnit + " " + unit + "\n"))
                    << Trace();
            }
            Preset(kReference, SingleBytes(20.0F));
            ASSERT_TRUE(Script("download\n")) << Trace();
            EXPECT_EQ(AtConverter(kReference, 4), SingleBytes(kelvin)) << "reopened " << unit;
        }
        // So does a save after an upload of what the converter holds (the bytes of every other
        // number as their coding gives them).
        ASSERT_TRUE(Script("upload\nsave\n")) << Trace();
        EXPECT_EQ(BytesChangedFrom(opened), "") << "saved after an upload";
    }

    // A number set and written has no bytes of the converter's to save, nor after an upload
    // brings the bytes its coding gives.
    ASSERT_TRUE(
        Script("set p38004_32_stromausgang_a_zeitkonstante/"
               "p38004_32_stromausgang_a_zeitkonstante 2.5\ndownload\nsave\n"))
        << Trace();
    const std::string saved = FileText();
    ASSERT_TRUE(Script("upload\nsave\n")) << Trace();
    EXPECT_EQ(BytesChangedFrom(saved), "") << "saved after an upload";

    // 250/250/250 and 250/0/250 both read as no date; each goes back as it came.
    for (const std::vector<uint8_t>& none :
         {std::vector<uint8_t>{250, 250, 250}, std::vector<uint8_t>{250, 0, 250}}) {
        Preset(kDateObject, none);
        ASSERT_TRUE(Script("upload\n")) << Trace();
        Preset(kDateObject, {1, 1, 100});
        ASSERT_TRUE(Script("download\n")) << Trace();
        EXPECT_EQ(AtConverter(kDateObject, 3), none);
        Preset(kDateObject, {1, 1, 100});
        ASSERT_TRUE(Script("save\nclose\nopen\ndownload\n")) << Trace();
        EXPECT_EQ(AtConverter(kDateObject, 3), none) << "reopened";
    }
    // A value set since goes as the coding gives it.
    ASSERT_TRUE(Script(std::string("set ") + kDate + " 2005-03-03\ndownload\n")) << Trace();
    EXPECT_EQ(AtConverter(kDateObject, 3), (std::vector<uint8_t>{3, 3, 105}));

    // The zero point's temperature goes back through the calibration's working copy (mode 3:
    // the data set's offset is written).
    constexpr uint16_t kZeroPoint = 53200;
    Preset(kZeroPoint, SingleBytes(-1.0F), 9);
    ASSERT_TRUE(Script("upload\n")) << Trace();
    const char* const calibration =
        "nav\nnode \"Zero-point calibration\"\nenter \"Source of the zero offset\" "
        "3\npress next\npress next\npress next\nnav close\n";
    Preset(kZeroPoint, SingleBytes(20.0F), 9);
    ASSERT_TRUE(Script(calibration)) << Trace();
    EXPECT_EQ(AtConverter(kZeroPoint, 4, 4), SingleBytes(-1.0F));
    // So too after a reopen.
    ASSERT_TRUE(Script("save\nclose\nopen\n")) << Trace();
    Preset(kZeroPoint, SingleBytes(20.0F), 9);
    ASSERT_TRUE(Script(calibration)) << Trace();
    EXPECT_EQ(AtConverter(kZeroPoint, 4, 4), SingleBytes(-1.0F)) << "reopened";
}

}  // namespace converter_bytes
}  // namespace
