// The converter's own text, the sensor serial number, as a person meets it in the terminal
// session: read-only, it is kept however the converter wrote it, saved and loaded as it came,
// never blocks a download, and a download sends it back as it came or leaves it alone when the
// data set holds none.
#include <gtest/gtest.h>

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

}  // namespace
