// The communication path end to end, against the simulated converter: texts travel one byte
// per character in the code page, and a trace of the answers never shows a password.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/model_test_support.h"
#include "dtm_main_fixture.h"
#include "framework/data_exchange_request.h"
#include "framework/i_private_process.h"
#include "platform/component_info.h"

namespace dtm_main_test {
namespace {

constexpr const char* kPasswordRecord = "p43160_32_passwort_quick_setup/";
constexpr const char* kPassword = "p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup";
constexpr const char* kDensityUnitRecord = "p32403_32_user_unit_text_dichte/";
constexpr const char* kDensityUnit =
    "p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte";
const device::ObjectKey kPasswordObject{43160, 33};
const device::ObjectKey kDensityUnitObject{32403, 33};

class FinishedCounter : public framework::IPrivateProcess {
  public:
    int Finished = 0;
    platform::Variant Extra;
    void IPrivateProcess_OnProcessProgress(const std::string&, int32_t,
                                           const platform::Variant&) override {}
    void IPrivateProcess_OnProcessFinished(const std::string&,
                                           const platform::Variant& ExtraData) override {
        ++Finished;
        Extra = ExtraData;
    }
};

class WireTest : public DtmMainTest {
  protected:
    WireTest() {
        StartDevice();
        NewInstance();
    }

    // Reads or writes the records as one exchange; true when it succeeded.
    bool Exchange(std::initializer_list<const char*> records, bool write) {
        auto request = std::make_shared<framework::DataExchangeRequest>();
        auto done = std::make_shared<FinishedCounter>();
        request->Init(Ctx());
        for (const char* record : records) request->AddRequest(Params().Item(record), write);
        if (request->ExecuteDataExchangeRequests(done, true, false) != framework::desOk) {
            return false;
        }
        RunUntil([&] { return done->Finished > 0; });
        return done->Finished == 1 && platform::CLng(done->Extra) == 0;
    }

    // Sends the trace into a folder of its own, with the installation's settings.
    void TraceOn() {
        const std::string ini = [] {
            std::ifstream in(platform::ComponentPath("\\Resources\\DTM.ini"), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }();
        folder.emplace();
        std::string traced = ini;
        traced.replace(traced.find("Trace=Off"), 9, "Trace=ExternalFile");
        folder->WriteIni(traced);
    }
    // The data of every traced answer (the byteArray attributes), in order.
    std::vector<std::string> TracedData() const {
        std::ifstream in(folder->Path() / "TraceInfoFile.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string trace = text.str();
        std::vector<std::string> data;
        const std::string key = "byteArray=\"";
        for (size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at)) {
            at += key.size();
            data.push_back(trace.substr(at, trace.find('"', at) - at));
        }
        return data;
    }

    std::optional<datamodel_test::TempComponentFolder> folder;
};

TEST_F(WireTest, TextsTravelOneBytePerCharacterInTheCodePage) {
    ASSERT_TRUE(Connect());
    // The converter's own unit text reads as the program's text.
    ASSERT_TRUE(device->SetValue(kDensityUnitObject, 5, platform::Variant("g/cm\u00B3")));
    ASSERT_TRUE(Exchange({kDensityUnitRecord}, false));
    EXPECT_EQ(platform::CStr(Value(kDensityUnit)), "g/cm\u00B3");

    SetValue(kDensityUnit, platform::Variant("\u20AC/m\u00B3"));
    ASSERT_TRUE(Exchange({kDensityUnitRecord}, true));
    const auto bytes = device->ObjectBytes(kDensityUnitObject);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 5),
              (std::vector<uint8_t>{0x80, 0x2F, 0x6D, 0xB3, 0x00}));
    EXPECT_EQ(platform::CStr(device->Value(kDensityUnitObject)), "\u20AC/m\u00B3");
}

TEST_F(WireTest, TheTraceNeverShowsAPassword) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(device->SetValue(kPasswordObject, 5, platform::Variant(4711)));  // 67 12
    ASSERT_TRUE(device->SetValue(kDensityUnitObject, 5, platform::Variant("kg/l")));
    TraceOn();
    ASSERT_TRUE(Exchange({kPasswordRecord, kDensityUnitRecord}, false));
    EXPECT_EQ(platform::CLng(Value(kPassword)), 4711);
    SetValue(kPassword, platform::Variant(1267));  // 04 F3 on the wire
    ASSERT_TRUE(Exchange({kPasswordRecord}, true));

    // The two password answers are masked; the unit text's answer is traced whole ("kg/l" is
    // 6B 67 2F 6C).
    const std::vector<std::string> data = TracedData();
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0], std::string(data[0].size(), '*'));
    EXPECT_GE(data[0].size(), 14u);  // header and value
    EXPECT_NE(data[1].find("6B672F6C"), std::string::npos);
    EXPECT_EQ(data[2], std::string(data[2].size(), '*'));
}

}  // namespace
}  // namespace dtm_main_test
