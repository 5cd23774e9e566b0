// The live list of measured values: its request lists, and the page reading the simulated
// converter.

#include <algorithm>
#include <string>
#include <vector>

#include "device/standard_objects.h"
#include "framework/parameters.h"
#include "observe_fixture.h"
#include "ui/observe/live_list_requests.h"
#include "ui/observe/page_measured_values2.h"

namespace ui_observe_test {
namespace {

using platform::Variant;
using ui::observe::LiveListFixedRecords;
using ui::observe::LiveListRecords;
using ui::observe::measured_values2;
using State = measured_values2::ReadState;

class LiveListTest : public ObserveTest {
  protected:
    static std::shared_ptr<framework::ctlParameter> Row(const measured_values2& page, int index) {
        return page.Get<framework::ctlParameter>("ctlParameter", index);
    }
    // A value as the data set holds it, without running the rules.
    void Hold(const std::string& record, int value) {
        const std::string member = record.substr(0, record.size() - 1);
        Params().Item(record + member)->IPrivateDataElement_SetTransientValue(Variant(value));
    }
};

TEST_F(LiveListTest, RequestListsOfTheFirstAndLaterPasses) {
    struct Case {
        const char* Name;
        int Enable, Conc1, Conc2, Selection, QuantityC, QuantityD, QuantityA, HwA, HwB, HwC;
        std::vector<std::string> Conditional;
    };
    const Case cases[] = {
        {"nothing conditional", 0, 8, 8, 0, 21, 0, 21, 2, 4, 4, {}},
        {"concentration 1 only",
         1,
         3,
         1,
         0,
         0,
         0,
         0,
         2,
         4,
         4,
         {"TC_Concentration_mass_flow_1/", "TC_Concentration_1/"}},
        {"concentration volume kinds",
         1,
         8,
         8,
         0,
         0,
         0,
         0,
         2,
         4,
         4,
         {"TC_Concentration_vol_flow_1/", "TC_Concentration_1/", "TC_Concentration_vol_flow_2/",
          "TC_Concentration_2/"}},
        {"counter 1 as B, then A; D by concentration 1",
         0,
         8,
         0,
         1,
         21,
         27,
         22,
         2,
         4,
         4,
         {"TC_Counter_D_Volume/", "TC_Counter_B_Volume/", "TC_Counter_A_Mass/"}},
        {"an unread B keeps A", 0, 0, 0, 1, 5, 0, 21, 2, 4, 4, {"TC_Counter_A_Volume/"}},
        {"counter 1 as C, never A", 0, 0, 0, 2, 28, 0, 21, 2, 4, 4, {"TC_Counter_C_Mass/"}},
        {"another selection reads only D", 0, 0, 0, 3, 21, 22, 21, 2, 4, 4, {"TC_Counter_D_Mass/"}},
        {"current outputs by hardware",
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         1,
         7,
         1,
         {"TC_current_output_A/", "TC_current_output_C/"}},
    };
    const std::vector<std::string> selections = {
        "p42143_32_messwert_zaehler_c/", "p42153_32_messwert_zaehler_d/",
        "p42154_32_messwert_zaehler_a/", "p43330_32_zaehler_1_auswahl/",
        "p4352_32_concentration_1/",     "p4353_32_concentration_2/",
        "p42096_32_hardware_a/",         "p42097_32_hardware_b/",
        "p42098_32_hardware_c/"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Hold("p4354_32_concentration_enable/", c.Enable);
        Hold("p4352_32_concentration_1/", c.Conc1);
        Hold("p4353_32_concentration_2/", c.Conc2);
        Hold("p43330_32_zaehler_1_auswahl/", c.Selection);
        Hold("p42143_32_messwert_zaehler_c/", c.QuantityC);
        Hold("p42153_32_messwert_zaehler_d/", c.QuantityD);
        Hold("p42154_32_messwert_zaehler_a/", c.QuantityA);
        Hold("p42096_32_hardware_a/", c.HwA);
        Hold("p42097_32_hardware_b/", c.HwB);
        Hold("p42098_32_hardware_c/", c.HwC);
        std::vector<std::string> later = LiveListFixedRecords();
        later.insert(later.end(), c.Conditional.begin(), c.Conditional.end());
        EXPECT_EQ(LiveListRecords(Params(), false), later);
        // The first pass reads the selections and nothing they choose: the data set's values
        // choose no read.
        std::vector<std::string> first = {"p4354_32_concentration_enable/"};
        first.insert(first.end(), LiveListFixedRecords().begin(), LiveListFixedRecords().end());
        first.insert(first.end(), selections.begin(), selections.end());
        EXPECT_EQ(LiveListRecords(Params(), true), first);
    }
}

// The page chooses its reads by the converter's selections (the device values its first pass
// read) and keeps the data set's own: counter selections set and not downloaded stay, and so
// does the data set's mark. The rows it shows are those of the records it reads: the counters
// of the converter's variant, none the data set's selections name.
TEST_F(LiveListTest, TheConvertersSelectionsChooseTheReadsAndTheDataSetKeepsItsOwn) {
    const std::string quantity = "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c";
    const std::string selection = "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";
    const std::string quantityA = "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a";
    const int converters = platform::CLng(Value(quantity));
    const int users = converters == 22 ? 21 : 22;
    // The converter counts counter 1 as counter C and has no counter A; the data set names
    // counter B and counter A in the other quantity.
    ASSERT_EQ(platform::CLng(Value(selection)), 2);
    Hold("p42143_32_messwert_zaehler_c/", users);
    Hold("p43330_32_zaehler_1_auswahl/", 1);
    Hold("p42154_32_messwert_zaehler_a/", platform::CLng(Value(quantityA)) == 22 ? 21 : 22);
    {
        // The values as a loaded project brings them: announced, the data set still saved.
        framework::TrackChangesOff off(Params());
        for (const std::string& path : {quantity, selection, quantityA}) {
            Params().DataChanged(Params().Item(path), "");
        }
    }
    const auto page = Open<measured_values2>("measured_values2");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(RunUntil([&] { return page->State() == State::Cycling; }));
    EXPECT_EQ(platform::CLng(Value(quantity)), users);
    EXPECT_EQ(platform::CLng(Value(selection)), 1);
    EXPECT_EQ(platform::CLng(Params().Item(quantity)->IPrivateDataElement_DeviceValue()),
              converters);
    EXPECT_EQ(platform::CLng(Value("DataStatus")), 0);
    EXPECT_EQ(Params().DataSetModified(), 0);
    const std::vector<std::string> later = LiveListRecords(Params(), false);
    EXPECT_EQ(page->ReadRecords(), later);
    const std::string counterC = converters == 22 ? "TC_Counter_C_Mass/" : "TC_Counter_C_Volume/";
    EXPECT_NE(std::find(later.begin(), later.end(), counterC), later.end());

    // Until the later list has been read and while it is read again, each row is shown exactly
    // when its record is on the list.
    const auto rowsMatchTheList = [&](const char* when, const std::vector<std::string>& list) {
        SCOPED_TRACE(when);
        for (const widgets::ControlPtr& control : page->Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (!row) continue;
            const std::string record = ui::observe::RecordOf(row->ParameterTag());
            const bool listed = std::find(list.begin(), list.end(), record) != list.end();
            EXPECT_EQ(row->Visible(), listed) << row->ParameterTag();
        }
    };
    rowsMatchTheList("the first pass read", later);
    size_t reads = RequestsFor(1553);
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1553) >= reads + 2; }));
    rowsMatchTheList("later passes read", later);

    // A download gives the converter the data set's counter selection while the list reads:
    // the next passes read and show the rows it names.
    Params().Item(selection)->IPrivateDataElement_SetDeviceValue(Variant(1));
    const std::vector<std::string> chosen = LiveListRecords(Params(), false);
    ASSERT_NE(chosen, later);
    ASSERT_TRUE(RunUntil([&] { return page->ReadRecords() == chosen; }));
    reads = RequestsFor(1553);
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1553) >= reads + 1; }));
    rowsMatchTheList("after the converter's selection changed", chosen);
    EXPECT_EQ(Params().DataSetModified(), 0);
}

TEST_F(LiveListTest, ReadsFromOpeningOnAndFollowsAUnitChange) {
    device->SetMeasuredValue(device::objects::kMassFlow, 2.0);  // kg/s
    const std::vector<std::string> first = LiveListRecords(Params(), true);
    const auto page = Open<measured_values2>("measured_values2");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->State(), State::FirstPass);
    EXPECT_EQ(page->ReadRecords(), first);
    ASSERT_TRUE(RunUntil([&] { return page->State() == State::Cycling; }));
    // The later list follows what the first pass read.
    EXPECT_EQ(page->ReadRecords(), LiveListRecords(Params(), false));
    const size_t reads = RequestsFor(1662);
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1662) >= reads + 2; }));

    const auto mass = Row(*page, 1);
    EXPECT_EQ(mass->ParameterTag(), "TC_mass_flow/observe_mass_flow");
    EXPECT_TRUE(mass->Visible());
    EXPECT_NEAR(platform::CDbl(Value("TC_mass_flow/observe_mass_flow")), 2.0, 1e-6);
    EXPECT_EQ(mass->UnitText(), "kg/s");
    // Alternative rows share their place.
    EXPECT_EQ(Row(*page, 8)->Top(), Row(*page, 6)->Top());
    EXPECT_EQ(Row(*page, 31)->Top(), Row(*page, 27)->Top());

    // The mass-flow unit becomes kg/h: the row's unit and, from the next read, its value.
    SetValue("p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss", Variant(75));
    EXPECT_EQ(mass->UnitText(), "kg/h");
    const size_t now = RequestsFor(1662);
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1662) >= now + 2; }));
    EXPECT_NEAR(platform::CDbl(Value("TC_mass_flow/observe_mass_flow")), 7200.0, 1e-2);
    EXPECT_EQ(page->State(), State::Cycling);
}

TEST_F(LiveListTest, AFailedCompletionStopsTheReadingAndOnlyRecordsReadCount) {
    // An error left on the velocity unit, which the page never reads, does not stop it.
    const auto unit = Params().Item("p42202_32_einheitxgeschwindigkeit/");
    unit->IPrivateDataElement_SetStatusFlags(unit->IPrivateDataElement_StatusFlags() | 0x30000);
    const auto page = Open<measured_values2>("measured_values2");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(RunUntil([&] { return page->State() == State::Cycling; }));
    const size_t reads = RequestsFor(1553);
    ASSERT_TRUE(RunUntil([&] { return RequestsFor(1553) >= reads + 2; }));
    EXPECT_TRUE(MessageTexts().empty());

    device->SetSilent(device::Target::Object(1553), true);
    ASSERT_TRUE(RunUntil([&] { return page->State() == State::Stopped; }));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "An error occurred during the communication with the device."});
    const size_t requests = device->Requests().size();
    Pass(30000);
    EXPECT_EQ(device->Requests().size(), requests);

    // Closing during an exchange of another page instance ends it quietly.
    const auto second = Open<measured_values2>("measured_values2", "frame-2");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->IDtmActiveXControl_PrepareToRelease());
    const size_t after = device->Requests().size();
    Pass(30000);
    EXPECT_LE(device->Requests().size(), after + 1);
}

}  // namespace
}  // namespace ui_observe_test
