// The converter's own text, the sensor serial number, as a person meets it in the terminal
// session: read-only, it is kept however the converter wrote it, saved and loaded as it came,
// never blocks a download, and a download sends it back as it came or leaves it alone when the
// data set holds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace {

constexpr const char* kSerial = "p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor";
constexpr uint16_t kSerialObject = 32515;

std::vector<uint8_t> Field(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.resize(16, 0);
    return bytes;
}

class DeviceOwnTextShellTest : public demo::testing::DemoKeptSessionTest {
  protected:
    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(
            session_->Frame().Dtm(session_->Tag())->DTMContext()->Parameters()->Item(path));
    }
    std::vector<uint8_t> ConverterSerial() {
        return session_->Converter()
            ->Device.ObjectBytes({kSerialObject, 33})
            .value_or(std::vector<uint8_t>{});
    }
};

// The serial number with characters outside the range a user may type (lower case, a code-1
// byte) and the converter's filling: the row shows it without an input error, every download
// goes and writes it back unchanged, and a save and reopen keep it without a report.
TEST_F(DeviceOwnTextShellTest, TheConvertersSerialNumberSurvivesDownloadsAndAReopen) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"lower case and the filling", "sn-abc-123"},
        {"a code-1 byte",
         "SN\x01"
         "ABC"},
        {"in range", "SN-ABC-123"},
    };
    int project = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session_.reset();
        options_.Project = (folder_ / std::to_string(++project)).string();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nconnect\n")) << err_.str();
        const std::vector<uint8_t> serial = Field(c.text);
        ASSERT_TRUE(session_->Converter()->Device.SetValueBytes({kSerialObject, 33}, 5, serial));

        out_.str("");
        err_.str("");
        ASSERT_TRUE(Run("upload\nnode \"Device information\"\ndownload\n")) << err_.str();
        EXPECT_EQ(Element(kSerial)->StatusFlags() & datamodel::sfInputErrorMask, 0);
        EXPECT_EQ(out_.str().find("input error"), std::string::npos) << out_.str();
        EXPECT_EQ(ConverterSerial(), serial);

        err_.str("");
        ASSERT_TRUE(Run("save\nclose\nopen\ndownload\n")) << err_.str();
        EXPECT_EQ(err_.str().find("were not loaded"), std::string::npos) << err_.str();
        // The data set holds the text without its filling; the coding fills the field again.
        const std::string text(serial.begin(), serial.end());
        EXPECT_EQ(platform::CStr(Element(kSerial)->TransientValue),
                  text.substr(0, text.find_last_not_of('\0') + 1));
        EXPECT_EQ(ConverterSerial(), serial);
    }
}

// A data set that never read the serial number from a converter holds none: a download leaves
// the converter's serial number alone, after `new` and after a reopen of such a data set.
TEST_F(DeviceOwnTextShellTest, ADataSetWithoutASerialNumberLeavesTheConvertersAlone) {
    ASSERT_TRUE(Run("new\nconnect\n")) << err_.str();
    const std::vector<uint8_t> serial = Field("SN-ABC-123");
    ASSERT_TRUE(session_->Converter()->Device.SetValueBytes({kSerialObject, 33}, 5, serial));
    ASSERT_TRUE(Run("download\n")) << err_.str();
    EXPECT_EQ(ConverterSerial(), serial);
    ASSERT_TRUE(Run("save\nclose\nopen\ndownload\n")) << err_.str();
    EXPECT_EQ(ConverterSerial(), serial);
}

// What the session took as the converter's own and the rules refuse from a user (a text the user
// may write with bytes outside the range a user may type, a Single that is not finite) opens as
// the session showed it: no report at the load, no mark, held as the converter's, and the
// download after the reopen goes and leaves every converter byte as it was. One session per
// byte class gives it to every text at once (the mass-flow unit at its user unit, so that the
// user unit's text is in use); one gives NaN and both infinities to three Singles.
TEST_F(DeviceOwnTextShellTest, TheConvertersTextsAndNonFiniteNumbersOpenAsTheSessionShowedThem) {
    struct Object {
        std::string path;
        uint16_t object;
        size_t length;  // of the field; 4 for a Single
        char fill;      // the converter's filling of a shorter text, as a download fills it
    };
    const std::vector<Object> texts = {
        {"p14004_32_hart_tag/p14004_32_hart_tag", 14004, 8, ' '},
        {"p14006_32_hart_description/p14006_32_hart_description", 14006, 16, ' '},
        {"p24736_32_rs485_userapplicationname/p24736_32_rs485_userapplicationname", 24736, 16, 0},
        {"p15414_32_ui8_tagdescrx0x/p15414_32_ui8_tagdescrx0x", 15414, 32, 0},
        {"p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss", 32399, 7, 0},
    };
    const std::vector<Object> singles = {
        {"p53471_32_f_pressure_supression_cutoff/p53471_32_f_pressure_supression_cutoff", 53471, 4,
         0},
        {"p38033_32_stromausgang_a_fehlerstrom/p38033_32_stromausgang_a_fehlerstrom", 38033, 4, 0},
        {"p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration", 53832, 4,
         0},
    };
    const auto bytes = [](std::initializer_list<int> list) {
        return std::vector<uint8_t>(list.begin(), list.end());
    };
    const struct {
        const char* what;
        const char* orderCode;
        const std::vector<Object>& objects;
        // The converter's bytes of each object (a text filled to its field).
        std::vector<std::vector<uint8_t>> values;
    } cases[] = {
        {"lower case", "QH520114CC", texts, {bytes({'f', 'T', '-', '4', '1', '0', 'x'})}},
        {"control bytes", "QH520114CC", texts, {bytes({'A', 0x01, 0x1F, 0x0A, 'B'})}},
        {"bytes 0x7F to 0xFF", "QH520114CC", texts, {bytes({0x7F, 0x80, 0x81, 0xC8, 0xFF})}},
        {"a NUL before its end", "QH520114CC", texts, {bytes({'A', 'B', 0, 'C', 'D'})}},
        {"NaN and both infinities",
         "QH50011100",
         singles,
         {bytes({0, 0, 0xC0, 0x7F}), bytes({0, 0, 0x80, 0x7F}), bytes({0, 0, 0x80, 0xFF})}},
    };
    int project = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session_.reset();
        options_.Project = (folder_ / std::to_string(++project)).string();
        options_.OrderCode = c.orderCode;
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nconnect\n")) << err_.str();
        auto& device = session_->Converter()->Device;
        std::vector<std::vector<uint8_t>> given;
        for (size_t i = 0; i < c.objects.size(); ++i) {
            const Object& o = c.objects[i];
            std::vector<uint8_t> value = c.values[std::min(i, c.values.size() - 1)];
            value.resize(o.length, o.fill);
            ASSERT_TRUE(device.SetValueBytes({o.object, 33}, 5, value)) << o.path;
            given.push_back(*device.ObjectBytes({o.object, 33}));
        }
        // The mass-flow unit at its user unit (247).
        if (c.objects.size() == texts.size()) {
            ASSERT_TRUE(device.SetValueBytes({42210, 33}, 5, bytes({247})));
        }
        ASSERT_TRUE(Run("upload\n")) << err_.str();
        std::vector<platform::Variant> shown;
        for (const Object& o : c.objects) {
            shown.push_back(Element(o.path)->TransientValue);
            EXPECT_EQ(Element(o.path)->StatusFlags() & datamodel::sfInputErrorMask, 0) << o.path;
        }

        out_.str("");
        err_.str("");
        ASSERT_TRUE(Run("save\nclose\nopen\n")) << err_.str();
        EXPECT_EQ((out_.str() + err_.str()).find("were not loaded"), std::string::npos)
            << out_.str() << err_.str();
        for (size_t i = 0; i < c.objects.size(); ++i) {
            const datamodel::DataElementRef e = Element(c.objects[i].path);
            SCOPED_TRACE(c.objects[i].path);
            EXPECT_TRUE(platform::VariantsEqual(e->TransientValue, shown[i]));
            EXPECT_EQ(platform::CStr(e->TransientValue), platform::CStr(shown[i]));
            EXPECT_EQ(e->StatusFlags() & (datamodel::sfInputErrorMask | datamodel::sfNeeded), 0);
            // A value the rules refuse from a user stands as the converter's (its marks, a
            // run's hand-back and the download ask that); one a user may give needs no note.
            const auto context = session_->Frame().Dtm(session_->Tag())->DTMContext();
            if (platform::IsInvalidFloat(e->TransientValue) ||
                e->CalcParamErrorFlags(*context, e->TransientValue) != 0) {
                EXPECT_TRUE(e->HoldsConvertersValue());
            }
        }
        if (c.objects.size() == texts.size()) {
            // The tag's copy beside the instance.
            EXPECT_EQ(platform::CStr(Element("~/Tag")->TransientValue), platform::CStr(shown[0]));
            EXPECT_EQ(Element("~/Tag")->StatusFlags() & datamodel::sfInputErrorMask, 0);
        }

        out_.str("");
        err_.str("");
        ASSERT_TRUE(Run("download\n")) << err_.str();
        EXPECT_NE(out_.str().find("download finished"), std::string::npos)
            << out_.str() << err_.str();
        for (size_t i = 0; i < c.objects.size(); ++i) {
            EXPECT_EQ(device.ObjectBytes({c.objects[i].object, 33}), given[i]) << c.objects[i].path;
        }
        // A value typed into the first row is judged as a user's, as before.
        err_.str("");
        Run("set " + c.objects[0].path + (c.objects.size() == texts.size() ? " gT-1\n" : " nan\n"));
        EXPECT_NE(err_.str().find(c.objects[0].path + ": "), std::string::npos) << err_.str();
        EXPECT_EQ(platform::CStr(Element(c.objects[0].path)->TransientValue),
                  platform::CStr(shown[0]));
    }
}

// The tag's copy beside the instance follows the tag back to the converter's: after an import
// gave both the document's tag, an upload of the converter's lower-case tag leaves the copy
// unmarked, and a save and reopen keep both as the converter's.
TEST_F(DeviceOwnTextShellTest, TheTagsCopyIsTheConvertersAgainAfterAnImportAndAnUpload) {
    constexpr const char* kTag = "p14004_32_hart_tag/p14004_32_hart_tag";
    const std::string document = (folder_ / "doc.xml").string();
    ASSERT_TRUE(Run("new\nconnect\nsave\nexport " + document + "\n")) << err_.str();
    ASSERT_TRUE(session_->Converter()->Device.SetValueBytes({14004, 33}, 5, Field("fT-410 l")));
    ASSERT_TRUE(Run("upload\n")) << err_.str();
    Run("import " + document + "\n");
    EXPECT_EQ(platform::CStr(Element("~/Tag")->TransientValue), "HART TAG");
    ASSERT_TRUE(Run("upload\n")) << err_.str();
    for (const char* path : {kTag, "~/Tag"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::CStr(Element(path)->TransientValue), "fT-410 l");
        EXPECT_EQ(Element(path)->StatusFlags() & datamodel::sfInputErrorMask, 0);
        EXPECT_FALSE(Element(path)->UnsentChange());
    }
    out_.str("");
    err_.str("");
    ASSERT_TRUE(Run("save\nclose\nopen\n")) << err_.str();
    EXPECT_EQ((out_.str() + err_.str()).find("were not loaded"), std::string::npos)
        << out_.str() << err_.str();
    EXPECT_EQ(platform::CStr(Element(kTag)->TransientValue), "fT-410 l");
    EXPECT_EQ(platform::CStr(Element("~/Tag")->TransientValue), "fT-410 l");
}

}  // namespace
