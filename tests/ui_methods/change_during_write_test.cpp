// A value that changes while its write is on the line: the write's answer records what the
// write carried as the device value, and the new value stays the element's, a change the
// converter has not received. A method's working copy keeps such a change; the data set's
// read-only record it copies into after the write holds what the converter took. The line's wire
// time holds each write in flight; the change comes once the converter has received the write's
// record and before it has answered.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "datamodel/data_element.h"
#include "frame/parameter_edit.h"
#include "frame/parameter_view.h"
#include "method_fixture.h"
#include "platform/xml.h"
#include "ui/methods/calibration/calib_density_elements.h"
#include "ui/pages/page_template.h"

namespace ui_methods_test {
namespace {

constexpr const char* kRangeA =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kTimeConstantA =
    "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";
constexpr const char* kVolumeFlowUnit =
    "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
constexpr const char* kVolumeFlowFactor =
    "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
constexpr const char* kVolumeRangeA =
    "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a";
constexpr const char* kVolumeRangeDisplay1 =
    "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1";
constexpr const char* kDisplay1Object =
    "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer";
constexpr const char* kLowerLimitA =
    "s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze";
constexpr const char* kTrimPoint2A =
    "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";
constexpr const char* kDisplayLanguage =
    "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
constexpr const char* kWorkingOffset =
    "s53200_32_zero_calib_value_t/p53201_32_f_zero_flow_offset_percent_t";
constexpr const char* kDataSetOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kWorkingDensity1 =
    "p53208_32_f_density_pt1_value_t/p53208_32_f_density_pt1_value_t";
constexpr const char* kReadBackDensity1 =
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r";

class ChangeDuringWriteTest : public MethodTest {
  protected:
    void SetUp() override {
        pipe.SetDelayByWireTime(true);
        ConnectedInstance();
        ASSERT_TRUE(Upload("up"));
    }
    ~ChangeDuringWriteTest() override {
        for (const auto& page : m_Pages) page->IDtmActiveXControl_PrepareToRelease();
    }

    std::shared_ptr<ui::pages::PageTemplate> OpenPage(const std::string& name) {
        auto page = std::dynamic_pointer_cast<ui::pages::PageTemplate>(
            ui::CreateControl(std::string(ui::kProjectName) + "." + name));
        if (!page) return nullptr;
        page->SetWidth(9855);
        const std::string id = "page." + std::to_string(m_Pages.size()) + "$";
        if (!page->IDtmActiveXControl_Init(id, "<FunctionCall functionId=\"1\"/>", dtm)) {
            return nullptr;
        }
        m_Pages.push_back(page);
        return page;
    }
    // Types into the page's row bound to path, as a user does.
    void TypeOnPage(ui::pages::PageTemplate& page, const std::string& path,
                    const std::string& text) {
        for (const auto& control : page.Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (!row || row->ParameterTag() != path) continue;
            EXPECT_EQ(frame::EditRow(dtm->DTMContext(), *row, text), "") << path;
            return;
        }
        ADD_FAILURE() << "no row " << path << " on the page";
    }
    // Starts the page's write; the bar's TransferDone counts into m_Transfers.
    void StartPageWrite(ui::pages::PageTemplate& page) {
        page.ReadWriteBar()->Subscribe("TransferDone", [this] { ++m_Transfers; });
        ASSERT_TRUE(dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(page)
                        .IPrivateGUIReadWriteSaveLoad_WriteParameter());
    }
    // As the frame's `set` does.
    void Set(const std::string& path, const std::string& text) {
        EXPECT_EQ(frame::EditParameter(dtm->DTMContext(), Element(path), text), "") << path;
    }
    // The parameter document with path's value (its display text before the unit) replaced,
    // imported.
    void Import(const std::string& path, const std::string& number) {
        auto doc = platform::XmlDocument::Create();
        ASSERT_TRUE(doc->LoadXml(dtm->IDtmParameter_GetParameters("FDT")));
        bool found = false;
        for (auto& variable : doc->SelectNodes("//fdt:DtmVariable")) {
            if (variable.GetAttribute("name") != path) continue;
            auto display = variable.SelectSingleNode("fdt:Value/fdt:Display");
            const std::string text = display.GetAttribute("string").value_or("");
            const size_t unit = text.find('[');
            display.SetAttribute("string",
                                 number + (unit == std::string::npos ? "" : text.substr(unit)));
            found = true;
        }
        ASSERT_TRUE(found) << path;
        EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", doc->Xml()));
    }
    void StartDownload() {
        m_Downloads = frame->Downloads.size();
        ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("down", "FDT"));
    }
    bool DownloadDone() const { return frame->Downloads.size() > m_Downloads; }

    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(Params().Item(path));
    }

    std::vector<std::shared_ptr<ui::pages::PageTemplate>> m_Pages;
    int m_Transfers = 0;
    size_t m_Downloads = 0;
};

TEST_F(ChangeDuringWriteTest, TheWriteRecordsWhatItCarriedAndTheChangeStaysToBeSent) {
    struct Case {
        const char* Name;
        // Opens what writes, gives the value the write carries and starts the write.
        std::function<void()> Start;
        uint16_t Object;  // the record of the write the converter receives before the change
        uint8_t Sub;
        std::function<void()> Change;
        std::function<bool()> Done;
        const char* Path;  // the data set's element
        double Sent;       // in the element's unit
        double Changed;    // in the element's unit
        double Held;       // what the converter holds, in its own unit
        const char* Written =
            nullptr;  // the record the converter holds the value in, if not Path's own
        // The working element the change stays in, if not Path: the data set's read-only
        // Path then holds what the write carried, as its value too.
        const char* Kept = nullptr;
        // The change is an import the element is left out of (a running trim holds it as its
        // own): the element holds what the write carried (Changed is that value). The row's
        // 20.3 is what the trim's end would leave (typed before the start by the row above), so
        // the import answers True.
        bool LeftOut = false;
    };
    std::shared_ptr<ui::pages::PageTemplate> page;
    std::shared_ptr<ui::methods::MethodTemplate> method;
    const auto pageWrite = [&](const char* name, const char* path, const char* sent) {
        return [&, name, path, sent] {
            page = OpenPage(name);
            ASSERT_NE(page, nullptr);
            TypeOnPage(*page, path, sent);
            m_Transfers = 0;
            StartPageWrite(*page);
        };
    };
    const auto pageWriteDone = [&] { return m_Transfers > 0; };
    const auto methodDone = [&] {
        return method->MousePointer() == 0 && method->ProgBar()->CmdNextEnabled();
    };
    const auto trimWrite = [&] {
        method = OpenMethod("Trim_Curr_Out_A");
        ASSERT_NE(method, nullptr);
        ASSERT_TRUE(NextUntilStep(*method, 1));
        Enter(*method, 16, "4.05");
        ASSERT_TRUE(NextUntilStep(*method, 2));
        Enter(*method, 17, "20.1");
        Press(*method, "cmdNext");
    };
    const auto download = [&](const char* path, const char* sent) {
        return [&, path, sent] {
            Set(path, sent);
            StartDownload();
        };
    };
    const Case cases[] = {
        // A page's write.
        {"typed on the page", pageWrite("current_out_a", kRangeA, "250"), 42410, 33,
         [&] { TypeOnPage(*page, kRangeA, "300"); }, pageWriteDone, kRangeA, 250, 300, 250},
        {"typed on the page, a unit", pageWrite("units", kVolumeFlowUnit, "245"), 42206, 33,
         [&] { TypeOnPage(*page, kVolumeFlowUnit, "19"); }, pageWriteDone, kVolumeFlowUnit, 245, 19,
         245},
        {"typed on another page", pageWrite("current_out_a", kRangeA, "250"), 42410, 33,
         [&] { TypeOnPage(*OpenPage("frequency_out_a"), kRangeA, "300"); }, pageWriteDone, kRangeA,
         250, 300, 250},
        {"set", pageWrite("current_out_a", kTimeConstantA, "7"), 38004, 33,
         [&] { Set(kTimeConstantA, "9"); }, pageWriteDone, kTimeConstantA, 7, 9, 7},
        {"imported", pageWrite("current_out_a", kRangeA, "250"), 42410, 33,
         [&] { Import(kRangeA, "300"); }, pageWriteDone, kRangeA, 250, 300, 250},
        // A method's write.
        {"set in the zero point",
         [&] {
             method = OpenMethod("Calib_Zero");
             ASSERT_NE(method, nullptr);
             SetValue("Zero_Calib_Mode", platform::Variant(int16_t{2}));
             ASSERT_TRUE(NextUntilStep(*method, 2));
             Enter(*method, 3, "1.5");
             Press(*method, "cmdNext");
         },
         53200, 33, [&] { Set(kWorkingOffset, "2.5"); }, methodDone, kDataSetOffset, 1.5, 2.5, 1.5,
         nullptr, kWorkingOffset},
        {"set in the density calibration",
         [&] {
             method = OpenMethod("Calib_Density");
             ASSERT_NE(method, nullptr);
             SetValue(ui::methods::density::kMode, platform::Variant(int16_t{3}));
             ASSERT_TRUE(NextUntilStep(*method, 1));
             Enter(*method, 10, "1002");
             Press(*method, "cmdNext");
         },
         53208, 33, [&] { Set(kWorkingDensity1, "1003"); }, methodDone, kReadBackDensity1, 1002,
         1003, 1002, kWorkingDensity1, kWorkingDensity1},
        {"set in the trim", trimWrite, 23558, 33, [&] { Set(kTrimPoint2A, "20.3"); }, methodDone,
         kTrimPoint2A, 20.1, 20.3, 0.0201},
        {"typed on a page during the trim", trimWrite, 23558, 33,
         [&] { TypeOnPage(*OpenPage("current_out_a"), kTrimPoint2A, "20.3"); }, methodDone,
         kTrimPoint2A, 20.1, 20.3, 0.0201},
        {"imported during the trim", trimWrite, 23558, 33, [&] { Import(kTrimPoint2A, "20.3"); },
         methodDone, kTrimPoint2A, 20.1, 20.1, 0.0201, nullptr, nullptr, true},
        // The run's Cancel gives back what the write carried: the language it held before.
        {"the display language cancelled",
         [&] {
             method = OpenMethod("Display_Method");
             ASSERT_NE(method, nullptr);
             ASSERT_TRUE(NextUntilStep(*method, 1));
             Enter(*method, 0, "2");
             Press(*method, "cmdNext");
         },
         14336, 33, [&] { method->StepButtonClick(ui::methods::sbCancel); }, methodDone,
         kDisplayLanguage, 2, 0, 2},
        // A download.
        {"typed on a page during a download", download(kRangeA, "250"), 42410, 33,
         [&] { TypeOnPage(*OpenPage("current_out_a"), kRangeA, "300"); },
         [&] { return DownloadDone(); }, kRangeA, 250, 300, 250},
        {"set during a download", download(kRangeA, "250"), 42410, 33, [&] { Set(kRangeA, "300"); },
         [&] { return DownloadDone(); }, kRangeA, 250, 300, 250},
        {"imported during a download", download(kRangeA, "250"), 42410, 33,
         [&] { Import(kRangeA, "300"); }, [&] { return DownloadDone(); }, kRangeA, 250, 300, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Start();
        const int received = ObjectRequests(c.Object, c.Sub, true);
        ASSERT_TRUE(RunUntil([&] { return ObjectRequests(c.Object, c.Sub, true) > received; }));
        c.Change();
        ASSERT_TRUE(RunUntil(c.Done));

        const auto element = Element(c.Kept ? c.Kept : c.Path);
        const std::string written = c.Written ? c.Written : c.Path;
        const auto held = Element(written);
        const auto near = [](double value) { return 1e-5 * std::max(1.0, std::fabs(value)); };
        EXPECT_NEAR(platform::CDbl(element->TransientValue), c.Changed, near(c.Changed));
        EXPECT_NEAR(platform::CDbl(element->DeviceValue), c.Sent, near(c.Sent));
        const frame::ParameterDetail detail = frame::ParameterDetailOf(*element, Ctx());
        EXPECT_EQ(detail.DiffersFromDevice, !c.LeftOut);
        if (c.LeftOut) {
            EXPECT_EQ(frame::DownloadStateText(detail.Row), "no");
        } else if (c.Kept) {
            const auto dataSet = Element(c.Path);
            EXPECT_NEAR(platform::CDbl(dataSet->TransientValue), c.Sent, near(c.Sent));
            EXPECT_NEAR(platform::CDbl(dataSet->DeviceValue), c.Sent, near(c.Sent));
            const frame::ParameterDetail shown = frame::ParameterDetailOf(*dataSet, Ctx());
            EXPECT_FALSE(shown.DiffersFromDevice);
            EXPECT_FALSE(shown.Row.Changed);
        } else {
            EXPECT_EQ(frame::DownloadStateText(detail.Row), "yes, changed");
        }
        EXPECT_NEAR(platform::CDbl(device->Value(c.Object, c.Sub, held->WriteRequestPosition)),
                    c.Held, near(c.Held));
        if (method) {
            method->StepButtonClick(ui::methods::sbCancel);
            loop.AdvanceTime(10000);
            method.reset();
        }
    }
}

// A user unit's factor changes while a write of a value in that unit is on the line: the new
// definition converts the element's values, and the answer records what the converter holds in
// the unit as it is now defined, equal to the element's value.
TEST_F(ChangeDuringWriteTest, AUserUnitsNewFactorConvertsWhatTheWriteCarried) {
    std::shared_ptr<ui::pages::PageTemplate> page;
    const struct {
        const char* name;
        std::function<void()> start;  // with the unit's factor 10
        uint16_t object;
        const char* path;
        const char* factor;  // given once the converter has received the write's record
        std::function<bool()> done;
    } cases[] = {
        // The range's value as the data set holds it (terminal A uses another one).
        {"a download", [&] { StartDownload(); }, 42409, kVolumeRangeA, "100",
         [&] { return DownloadDone(); }},
        {"a page's write",
         [&] {
             SetValue(kDisplay1Object, platform::Variant(21));
             page = OpenPage("meas__page__1");
             ASSERT_NE(page, nullptr);
             TypeOnPage(*page, kVolumeRangeDisplay1, "100");
             m_Transfers = 0;
             StartPageWrite(*page);
         },
         43111, kVolumeRangeDisplay1, "20", [&] { return m_Transfers > 0; }},
    };
    Set(kVolumeFlowUnit, "245");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(kVolumeFlowFactor, "10");
        c.start();
        const auto element = Element(c.path);
        const double sent = platform::CDbl(element->TransientValue);
        ASSERT_NE(sent, 0);
        const int received = ObjectRequests(c.object, 33, true);
        ASSERT_TRUE(RunUntil([&] { return ObjectRequests(c.object, 33, true) > received; }));
        Set(kVolumeFlowFactor, c.factor);
        ASSERT_TRUE(RunUntil(c.done));

        // In the unit as the new factor defines it; the converter holds m3/s.
        const double value = sent * std::stod(c.factor) / 10;
        const double held = sent / 10;
        const auto near = [](double number) { return 1e-5 * std::max(1.0, std::fabs(number)); };
        EXPECT_NEAR(platform::CDbl(element->TransientValue), value, near(value));
        EXPECT_NEAR(platform::CDbl(element->DeviceValue), value, near(value));
        EXPECT_FALSE(frame::ParameterDetailOf(*element, Ctx()).DiffersFromDevice);
        EXPECT_NEAR(platform::CDbl(device->Value(c.object, 33, element->WriteRequestPosition)),
                    held, near(held));
    }
}

// A value typed on a page while its record's write was on the line stays the user's through the
// next read of the page, still to be sent; the next write sends it and ends the edit.
TEST_F(ChangeDuringWriteTest, AValueTypedDuringTheWriteOutlivesTheNextRead) {
    std::shared_ptr<ui::pages::PageTemplate> page;
    const struct {
        const char* name;
        std::function<void()> start;  // gives the lower limit -110 and starts the write
        std::function<bool()> done;
    } cases[] = {
        {"a page's write",
         [&] {
             page = OpenPage("current_out_a");
             ASSERT_NE(page, nullptr);
             TypeOnPage(*page, kLowerLimitA, "-110");
             m_Transfers = 0;
             StartPageWrite(*page);
         },
         [&] { return m_Transfers > 0; }},
        {"a download",
         [&] {
             page = OpenPage("current_out_a");
             ASSERT_NE(page, nullptr);
             page->ReadWriteBar()->Subscribe("TransferDone", [this] { ++m_Transfers; });
             Set(kLowerLimitA, "-110");
             StartDownload();
         },
         [&] { return DownloadDone(); }},
    };
    const auto element = Element(kLowerLimitA);
    const auto inEdit = [&] {
        return (element->StatusFlags() & datamodel::sfOnlineEditPending) != 0;
    };
    const auto pageTransfer = [&](bool write) {
        m_Transfers = 0;
        auto& transfers = dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(*page);
        ASSERT_TRUE(write ? transfers.IPrivateGUIReadWriteSaveLoad_WriteParameter()
                          : transfers.IPrivateGUIReadWriteSaveLoad_ReadParameter());
        ASSERT_TRUE(RunUntil([&] { return m_Transfers > 0; }));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        const int received = ObjectRequests(42414, 33, true);
        ASSERT_TRUE(RunUntil([&] { return ObjectRequests(42414, 33, true) > received; }));
        TypeOnPage(*page, kLowerLimitA, "-100");
        ASSERT_TRUE(RunUntil(c.done));

        pageTransfer(false);
        EXPECT_DOUBLE_EQ(platform::CDbl(element->TransientValue), -100);
        EXPECT_DOUBLE_EQ(platform::CDbl(element->DeviceValue), -110);
        const frame::ParameterDetail detail = frame::ParameterDetailOf(*element, Ctx());
        EXPECT_TRUE(detail.DiffersFromDevice);
        EXPECT_EQ(frame::DownloadStateText(detail.Row), "yes, changed");
        EXPECT_TRUE(inEdit());

        pageTransfer(true);
        EXPECT_DOUBLE_EQ(platform::CDbl(element->DeviceValue), -100);
        EXPECT_FALSE(inEdit());
        TypeOnPage(*page, kLowerLimitA, "-90");  // the next case starts from another value
        pageTransfer(true);
    }
}

}  // namespace
}  // namespace ui_methods_test
