// What the converter holds goes back as it holds it where nobody changed it, in the terminal
// session with the simulated converter: a date no calendar has is not read as the project's
// date and is never written over, and numbers and dates that no conversion gives back bit for
// bit (a temperature at or below 0 K shown in degC, the date 250/250/250) go back in the bytes
// the converter sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "device/simulated_device.h"
#include "session.h"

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
};

std::vector<uint8_t> SingleBytes(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

// The converter's date is unknown where its answer names no calendar date: the row claims no
// device value, and the download and the page's write leave the date out and name it, also
// after a reopen, until a date is set (or an upload brings one). An upload or a page read
// bringing it, and a date stored since, change the data set: no way out loses either.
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
        // A refused input gives nothing: the row keeps the converter's device error.
        for (const std::string& refused :
             {std::string("set ") + kDate + " 2026-02-30\n",
              std::string("set ") + kDate + " 1899-01-01\n",
              std::string("nav\nnode HART\nenter \"HART date\" 2026-02-30\n"
                          "nav close\n")}) {
            SCOPED_TRACE(refused);
            Script(refused);
            ASSERT_TRUE(Script(std::string("show ") + kDate + "\n")) << Trace();
            EXPECT_NE(out_.str().find("state                  device error"), std::string::npos)
                << Trace();
        }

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

    // The state, and its end, are a change of the data set as any value a door brings: a
    // failed upload or a page read that brings the date marks the set changed, so every way
    // out before a reopen keeps it (a close without a save, the program's end, a second
    // upload, a failed answer), and a date stored since ends it for good. The set equals the
    // device before each door.
    const std::vector<uint8_t> bad = {0, 12, 126};
    enum class Then {
        Nothing,
        SecondUpload,
        FailedAnswer,  // an upload whose read of the date is refused
        SetShown,      // a save, then a `set` of the date the row shows
        ImportShown,   // a save, then an import of the project's own document
        ProjectsDate,  // a save, then an upload of the project's date
    };
    struct Row {
        const char* Name;
        const char* Before;  // the project before the converter holds the date
        const char* Door;
        Then Between;              // after the door, before the way out
        bool ProgramsEnd = false;  // else a close without a save
    };
    const char* const equalsTheDevice = "new\nupload\nsave\nupload\n";
    const char* const pageRead = "nav\nnode HART\nread\nnav close\n";
    const Row rows[] = {
        {"upload, close", equalsTheDevice, "upload\n", Then::Nothing},
        {"upload, program's end", equalsTheDevice, "upload\n", Then::Nothing, true},
        {"upload, second upload", equalsTheDevice, "upload\n", Then::SecondUpload},
        {"upload, failed answer", equalsTheDevice, "upload\n", Then::FailedAnswer},
        {"new project, upload", "new\n", "upload\n", Then::Nothing},
        {"page read, close", equalsTheDevice, pageRead, Then::Nothing},
        {"page read into a saved set, program's end", "new\nupload\nsave\n", pageRead,
         Then::Nothing, true},
        {"a set of the date shown ends it", equalsTheDevice, "upload\n", Then::SetShown},
        {"an import of the date shown ends it", equalsTheDevice, "upload\n", Then::ImportShown},
        {"an upload of the project's date ends it", equalsTheDevice, pageRead, Then::ProjectsDate},
    };
    const device::Target dateRead = device::Target::Object(kDateObject, 33);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        ASSERT_TRUE(RunIn(std::string("ways out ") + row.Name, row.Before)) << Trace();
        const std::vector<uint8_t> original = AtConverter(kDateObject, 3);  // the project's
        Preset(kDateObject, bad);
        EXPECT_FALSE(Script(row.Door));
        EXPECT_NE(Trace().find("No such date"), std::string::npos) << Trace();
        ASSERT_TRUE(Script(std::string("show ") + kDate + "\nnav\nnav close\n")) << Trace();
        EXPECT_NE(out_.str().find("device value           unknown"), std::string::npos) << Trace();
        EXPECT_NE(out_.str().find("state                  device error"), std::string::npos)
            << Trace();
        EXPECT_EQ(LastDataSetStatus(out_.str()), "The data set has changes that are not saved")
            << Trace();
        const std::string shown = out_.str();
        std::smatch value;
        ASSERT_TRUE(std::regex_search(shown, value, std::regex(R"(\n  value +([^\n]*)\n)")));
        if (row.Door == pageRead) {
            for (const char* write : {"nav\nnode HART\nwrite\nnav close\n", "download\n"}) {
                SCOPED_TRACE(write);
                ASSERT_TRUE(Script(write)) << Trace();
                EXPECT_NE(out_.str().find(kLeftOut), std::string::npos) << Trace();
                EXPECT_NE(out_.str().find("day 0, month 12, year byte 126"), std::string::npos)
                    << Trace();
                EXPECT_EQ(AtConverter(kDateObject, 3), bad);
            }
        }

        switch (row.Between) {
            case Then::Nothing:
                break;
            case Then::SecondUpload:
                EXPECT_FALSE(Script("upload\n"));
                break;
            case Then::FailedAnswer:
                Device().SetResponseCode(dateRead, 16);
                EXPECT_FALSE(Script("upload\n"));
                Device().ClearResponseCode(dateRead);
                break;
            case Then::SetShown:
                ASSERT_TRUE(Script(std::string("save\nset ") + kDate + " " + value[1].str() + "\n"))
                    << Trace();
                break;
            case Then::ImportShown: {
                const std::string document = (folder_ / "date.xml").string();
                ASSERT_TRUE(Script("save\nexport " + document + "\nimport " + document + "\n"))
                    << Trace();
                // The import weighed the state's end: a read that brings the project's date
                // changes nothing more.
                Preset(kDateObject, original);
                ASSERT_TRUE(Script("nav\nnode HART\nread\nnav\nnav close\n")) << Trace();
                EXPECT_EQ(LastDataSetStatus(out_.str()), "The data set is saved") << Trace();
                break;
            }
            case Then::ProjectsDate:
                ASSERT_TRUE(Script("save\n")) << Trace();
                Preset(kDateObject, original);
                ASSERT_TRUE(Script("upload\n")) << Trace();
                break;
        }
        if (row.ProgramsEnd) {
            session_.reset();
            session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
            Preset(kDateObject, bad);  // the next run's converter holds it too
            ASSERT_TRUE(Script("open\n")) << Trace();
        } else {
            ASSERT_TRUE(Script("close\nopen\n")) << Trace();
        }

        if (row.Between >= Then::SetShown) {
            Preset(kDateObject, {1, 1, 100});  // a date the download must write over
            ASSERT_TRUE(Script("download\n")) << Trace();
            EXPECT_EQ(out_.str().find(kLeftOut), std::string::npos) << Trace();
            EXPECT_EQ(AtConverter(kDateObject, 3), original);
            continue;
        }
        ASSERT_TRUE(Script(std::string("show ") + kDate + "\n")) << Trace();
        EXPECT_NE(out_.str().find("device value           unknown"), std::string::npos) << Trace();
        EXPECT_NE(out_.str().find("state                  device error"), std::string::npos)
            << Trace();
        ASSERT_TRUE(Script("download\n")) << Trace();
        EXPECT_NE(out_.str().find(kLeftOut), std::string::npos) << Trace();
        EXPECT_NE(out_.str().find("day 0, month 12, year byte 126"), std::string::npos) << Trace();
        EXPECT_EQ(AtConverter(kDateObject, 3), bad);
        // The file holds the state: the same answer again changes nothing.
        EXPECT_FALSE(Script("upload\nnav\nnav close\n"));
        EXPECT_EQ(LastDataSetStatus(out_.str()), "The data set is saved") << Trace();
    }
}

// A number the converter holds goes back bit for bit where nobody changed it: temperatures at
// or below 0 K shown in degC (also through K and back), the zero point's temperature the
// zero-point calibration writes back from the data set, and the date 250/250/250, which reads
// as no date.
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
    }

    // 250/250/250 and 250/0/250 both read as no date; each goes back as it came.
    for (const std::vector<uint8_t>& none :
         {std::vector<uint8_t>{250, 250, 250}, std::vector<uint8_t>{250, 0, 250}}) {
        Preset(kDateObject, none);
        ASSERT_TRUE(Script("upload\n")) << Trace();
        Preset(kDateObject, {1, 1, 100});
        ASSERT_TRUE(Script("download\n")) << Trace();
        EXPECT_EQ(AtConverter(kDateObject, 3), none);
    }
    // A value set since goes as the coding gives it.
    ASSERT_TRUE(Script(std::string("set ") + kDate + " 2005-03-03\ndownload\n")) << Trace();
    EXPECT_EQ(AtConverter(kDateObject, 3), (std::vector<uint8_t>{3, 3, 105}));

    // The zero point's temperature goes back through the calibration's working copy (mode 3:
    // the data set's offset is written).
    constexpr uint16_t kZeroPoint = 53200;
    Preset(kZeroPoint, SingleBytes(-1.0F), 9);
    ASSERT_TRUE(Script("upload\n")) << Trace();
    Preset(kZeroPoint, SingleBytes(20.0F), 9);
    ASSERT_TRUE(
        Script("nav\nnode \"Zero-point calibration\"\nenter \"Source of the zero offset\" "
               "3\npress next\npress next\npress next\nnav close\n"))
        << Trace();
    EXPECT_EQ(AtConverter(kZeroPoint, 4, 4), SingleBytes(-1.0F));
}

}  // namespace converter_bytes
}  // namespace
