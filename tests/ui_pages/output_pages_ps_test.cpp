// The pulse and status output pages opened on the real model with the device rules: their rows
// against their forms, the one line of alternative rows, the orientation diagram, the unit row
// each pulse page shows for its own output, page B's " ±" label, page writes as the
// converter sees them, and every node of these pages in the tree for three I/O fittings.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "dtm/dtm_state.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "framework/function_call.h"
#include "framework/gui_manager.h"
#include "framework/i_private_gui.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "page_fixture.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "rules/io_config_tables.h"
#include "ui/controls/ctl_orientation_area.h"

namespace ui_pages_test {
namespace {

using platform::Variant;
using Rows = std::vector<std::pair<int, std::string>>;  // index and tag, in form order

// A path has the form record/member. For these four both halves are the same name; for grouped
// records, such as the s42457 rows further down, two members share one record. The tests set a
// terminal's kind through these paths: 1 is a current output, 2 a frequency output, 3 a pulse
// output, 4 a status output and 6 a control input.
constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kHardwareC = "p42098_32_hardware_c/p42098_32_hardware_c";
constexpr const char* kHardwareD = "p42099_32_hardware_d/p42099_32_hardware_d";

// The volume and mass units are single elements bound by all three pulse forms, so a value set
// through one page is seen by the others. Which of the two rows a page shows depends on that
// page's own measurement, not on the validity of these shared elements.
constexpr const char* kVolumeUnit =
    "p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls";
constexpr const char* kMassUnit =
    "p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls";
// Counts only while a measurement is set to 27. In the cases below 8 makes that flow a volume and
// 3 makes it a mass.
constexpr const char* kConcentration1 = "p4352_32_concentration_1/p4352_32_concentration_1";
// A concentration flow is offered (and kept) only while the concentration measurement is on.
constexpr const char* kConcentrationEnable =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";
// The counterpart for measurement value 28, with the same meaning of 8 and 3.
constexpr const char* kConcentration2 = "p4353_32_concentration_2/p4353_32_concentration_2";
// Values used by the tests: 21 volume, 22 mass, 23 temperature, 27 and 28 the flows of
// concentration 1 and 2. Only the first two name a unit kind directly; 27 and 28 take it from the
// matching concentration selection, and 23 has none.
constexpr const char* kMeasurementA = "p42273_32_messwert_puls_a/p42273_32_messwert_puls_a";
constexpr const char* kMeasurementB = "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b";
constexpr const char* kMeasurementD = "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d";
// 1 gives output B its special function, in which page B shows neither unit row nor the sign
// label; 0 is normal operation, in which B follows its own measurement.
constexpr const char* kSelectorB =
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung";

// Pulse outputs on A, B and D, current output on C.
constexpr const char* kPulseFitting = "QH520114CC";

// --- The forms, as the pages' descriptions give them
// ----------------------------------------------

const Rows kStatusRowsA = {
    {7, "p38251_32_statusausgang_a_signal/p38251_32_statusausgang_a_signal"},
    {12, "p42905_32_status_a_status_d_ctrl_/p42905_32_status_a_status_d_ctrl_"},
    {6, "p42567_32_status_a_pulsxfreq_d_ctrl_/p42567_32_status_a_pulsxfreq_d_ctrl_"},
    {11, "p42902_32_stat_a_ausgang_d_keine_funktion/p42902_32_stat_a_ausgang_d_keine_funktion"},
    {10, "p42904_32_status_a_status_c_ctrl_/p42904_32_status_a_status_c_ctrl_"},
    {5, "p42566_32_status_a_strom_c_ctrl_/p42566_32_status_a_strom_c_ctrl_"},
    {9, "p42901_32_stat_a_ausgang_c_keine_funktion/p42901_32_stat_a_ausgang_c_keine_funktion"},
    {4, "p42903_32_status_a_status_b_ctrl_/p42903_32_status_a_status_b_ctrl_"},
    {3, "p42565_32_status_a_pulsxfreq_b_ctrl_/p42565_32_status_a_pulsxfreq_b_ctrl_"},
    {1, "p42564_32_status_a_strom_b_ctrl_/p42564_32_status_a_strom_b_ctrl_"},
    {2, "p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a"},
    {0, "p42900_32_stat_a_ausgang_b_keine_funktion/p42900_32_stat_a_ausgang_b_keine_funktion"},
};
// Tests address these tables by position, not by control index: here [0] is the inversion, [10]
// the mode, and [5], [7] and [9] the rows for C with a current output, A with a status output and
// A with a current output. Moving an entry changes what those tests expect. As in table A, there
// is no frequency row for terminal C.
const Rows kStatusRowsB = {
    {7, "p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal"},
    {12, "p42920_32_status_b_status_d_ctrl_/p42920_32_status_b_status_d_ctrl_"},
    {6, "p42571_32_status_b_pulsxfreq_d_ctrl_/p42571_32_status_b_pulsxfreq_d_ctrl_"},
    {11, "p42912_32_stat_b_ausgang_d_keine_funktion/p42912_32_stat_b_ausgang_d_keine_funktion"},
    {10, "p42918_32_status_b_status_c_ctrl_/p42918_32_status_b_status_c_ctrl_"},
    {5, "p42570_32_status_b_strom_c_ctrl_/p42570_32_status_b_strom_c_ctrl_"},
    {9, "p42910_32_stat_b_ausgang_c_keine_funktion/p42910_32_stat_b_ausgang_c_keine_funktion"},
    {4, "p42577_32_status_b_status_a_ctrl_/p42577_32_status_b_status_a_ctrl_"},
    {3, "p42569_32_status_b_pulsxfreq_a_ctrl_/p42569_32_status_b_pulsxfreq_a_ctrl_"},
    {1, "p42568_32_status_b_strom_a_ctrl_/p42568_32_status_b_strom_a_ctrl_"},
    {2, "p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b"},
    {0, "p42578_32_stat_b_ausgang_a_keine_funktion/p42578_32_stat_b_ausgang_a_keine_funktion"},
};
// This form has 13 rows, so its mode stands at position [12] instead of [10], although its control
// index is still 2. Position [11] is the row for terminal A without an output function.
const Rows kStatusRowsC = {
    {7, "p38351_32_statusausgang_c_signal/p38351_32_statusausgang_c_signal"},
    {13, "p42921_32_status_c_status_d_ctrl_/p42921_32_status_c_status_d_ctrl_"},
    {6, "p42576_32_status_c_pulsxfreq_d_ctrl_/p42576_32_status_c_pulsxfreq_d_ctrl_"},
    {12, "p42913_32_stat_c_ausgang_d_keine_funktion/p42913_32_stat_c_ausgang_d_keine_funktion"},
    {11, "p42916_32_status_c_status_b_ctrl_/p42916_32_status_c_status_b_ctrl_"},
    {9, "p42575_32_status_c_pulsxfreq_b_ctrl_/p42575_32_status_c_pulsxfreq_b_ctrl_"},
    {5, "p42574_32_status_c_strom_b_ctrl_/p42574_32_status_c_strom_b_ctrl_"},
    {10, "p42908_32_stat_c_ausgang_b_keine_funktion/p42908_32_stat_c_ausgang_b_keine_funktion"},
    {4, "p42914_32_status_c_status_a_ctrl_/p42914_32_status_c_status_a_ctrl_"},
    {3, "p42573_32_status_c_pulsxfreq_a_ctrl_/p42573_32_status_c_pulsxfreq_a_ctrl_"},
    {1, "p42572_32_status_c_strom_a_ctrl_/p42572_32_status_c_strom_a_ctrl_"},
    {0, "p42906_32_stat_c_ausgang_a_keine_funktion/p42906_32_stat_c_ausgang_a_keine_funktion"},
    {2, "p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c"},
};
// The mode is at [12] here too, and [4] is the row for B fitted with a status output. The
// inversion row at [0] keeps index 7, as in the other three forms, which lets the layout test
// treat the four alike.
const Rows kStatusRowsD = {
    {7, "p38830_32_pulsausgang_d_ausgang/p38830_32_pulsausgang_d_ausgang"},
    {12, "p42919_32_status_d_status_c_ctrl_/p42919_32_status_d_status_c_ctrl_"},
    {6, "p42704_32_status_d_strom_c_ctrl_/p42704_32_status_d_strom_c_ctrl_"},
    {11, "p42911_32_stat_d_ausgang_c_keine_funktion/p42911_32_stat_d_ausgang_c_keine_funktion"},
    {10, "p42917_32_status_d_status_b_ctrl_/p42917_32_status_d_status_b_ctrl_"},
    {9, "p42703_32_status_d_pulsxfreq_b_ctrl_/p42703_32_status_d_pulsxfreq_b_ctrl_"},
    {5, "p42702_32_status_d_strom_b_ctrl_/p42702_32_status_d_strom_b_ctrl_"},
    {8, "p42909_32_stat_d_ausgang_b_keine_funktion/p42909_32_stat_d_ausgang_b_keine_funktion"},
    {4, "p42915_32_status_d_status_a_ctrl_/p42915_32_status_d_status_a_ctrl_"},
    {3, "p42701_32_status_d_pulsxfreq_a_ctrl_/p42701_32_status_d_pulsxfreq_a_ctrl_"},
    {1, "p42700_32_status_d_strom_a_ctrl_/p42700_32_status_d_strom_a_ctrl_"},
    {0, "p42907_32_stat_d_ausgang_a_keine_funktion/p42907_32_stat_d_ausgang_a_keine_funktion"},
    {2, "p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d"},
};

// The order from the volume unit on is relied on by the layout test: two unit rows, two pulse
// weight rows, the sign row, then threshold and hysteresis for volume and for mass. The threshold
// and hysteresis of one kind are members of the same record, so these 15 rows cover only 13
// records.
const Rows kPulseRowsA = {
    {6, "p38103_32_pulsausgang_a_ctrl_signalform/p38103_32_pulsausgang_a_ctrl_signalform"},
    {2, "p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge"},
    {0, "p38118_32_pulsausgang_a_max__pulsrate/p38118_32_pulsausgang_a_max__pulsrate"},
    {1, kMeasurementA},
    {23, kVolumeUnit},
    {24, kMassUnit},
    {25, "s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen"},
    {26, "s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse"},
    {19, "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen"},
    {3, "s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen"},
    {4, "s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen"},
    {8, "s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse"},
    {9, "s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse"},
    {22, "p38054_32_pulsausgang_a_zeitkonstante/p38054_32_pulsausgang_a_zeitkonstante"},
    {5, "p38251_32_statusausgang_a_signal/p38251_32_statusausgang_a_signal"},
};
// The indexes differ from those of pages A and D, for example 1 and 11 for the units instead of 23
// and 24, but from the volume unit on the rows come in the same order. That lets the tests work
// with positions and read the index from the table.
const Rows kPulseRowsB = {
    {10, "p38803_32_pulsausgang_b_ctrl_signalform/p38803_32_pulsausgang_b_ctrl_signalform"},
    {6, "p38801_32_pulsausgang_b_pulslaenge/p38801_32_pulsausgang_b_pulslaenge"},
    {2, "p38818_32_pulsausgang_b_max__pulsrate/p38818_32_pulsausgang_b_max__pulsrate"},
    {0, kMeasurementB},
    {1, kVolumeUnit},
    {11, kMassUnit},
    {12, "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen"},
    {13, "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse"},
    {14, "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen"},
    {15, "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen"},
    {3, "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen"},
    {4, "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse"},
    {8, "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse"},
    {9, "p38754_32_pulsausgang_b_zeitkonstante/p38754_32_pulsausgang_b_zeitkonstante"},
    {16, "p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal"},
    {5, kSelectorB},
};
// A second maximum pulse rate row, the phase-shifted one with index 7, stands before the
// measurement. It pushes the volume unit to position 5, where forms A and B have it at 4.
const Rows kPulseRowsD = {
    {6, "p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform"},
    {2, "p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge"},
    {0, "p38843_32_pulsausgang_d_max__pulsrate/p38843_32_pulsausgang_d_max__pulsrate"},
    {7, "p38844_32_puls_d_max__pulsrate_phasenversc/p38844_32_puls_d_max__pulsrate_phasenversc"},
    {1, kMeasurementD},
    {23, kVolumeUnit},
    {24, kMassUnit},
    {25, "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen"},
    {26, "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse"},
    {19, "p38791_32_pulsausgang_d_ctrl_vorzeichen/p38791_32_pulsausgang_d_ctrl_vorzeichen"},
    {3, "s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen"},
    {4, "s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen"},
    {8, "s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse"},
    {9, "s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse"},
    {22, "p38779_32_pulsausgang_d_zeitkonstante/p38779_32_pulsausgang_d_zeitkonstante"},
    {5, "p38830_32_pulsausgang_d_ausgang/p38830_32_pulsausgang_d_ausgang"},
    {10, "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati"},
};

// The converter's record number of a tag: the digits after its first letter.
int RecordNumber(const std::string& tag) {
    // For "s42457_32_puls_a..." the first underscore is at 6, so substr(1, 5) gives "42457". The
    // tag must start with one letter, then digits, then an underscore; std::stoi throws if no
    // digit follows the letter.
    return std::stoi(tag.substr(1, tag.find('_') - 1));
}

// Records the order in which the unit elements are announced, with the validity each had.
class UnitAnnouncements : public framework::IPrivateGUI {
  public:
    // One entry per notice, in order of arrival, so a unit announced twice appears twice. An empty
    // list means that neither unit was announced while the recorder was registered.
    std::vector<std::pair<std::string, bool>> Seen;
    bool IPrivateGUI_CloseGUI() override { return true; }
    void IPrivateGUI_LockStateChanged(bool) override {}
    // Notices for elements other than the two units are dropped. The validity is read inside the
    // callback because a rule that runs later may change it, and reading it afterwards would lose
    // what was true at the time of the notice.
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override {
        const std::string name = pda->IPrivateDataElement_Name();
        if (name != kVolumeUnit && name != kMassUnit) return;
        Seen.emplace_back(name == kVolumeUnit ? "volume" : "mass",
                          datamodel::AsDataElement(pda)->Validity());
    }
    void IPrivateGUI_ParameterSetChanged() override {}
    void IPrivateGUI_SetLanguage(int32_t) override {}
    void IPrivateGUI_ValidateParameters() override {}
};

// The helpers fall into three groups: reading a page's rows and diagram, setting up the device
// fitting, and running a page write and collecting the records it sent. They look only at controls
// that are parameter rows; labels, shapes and the diagram are reached by name.
class OutputPagesPsTest : public PageTest {
  protected:
    // Each test gets its own model instance, so values set in one test can't reach the next.
    // Within a test the loops share this instance, and a value set by one case is still there for
    // the next unless a rule changes it.
    void SetUp() override { NewRealInstance(); }

    // The order code of the data set, mapped as the device identification does.
    void MapOrderCode(const std::string& code) {
        // The code is stored straight into the element, which raises no notice, so the mappings
        // have to be called by hand below; storing alone would leave the terminals as they were.
        const auto element = datamodel::AsDataElement(Params().Item(rules::kOrderCodePath));
        element->TransientValue = Variant(code);
        // The list deduces one function pointer type, so a mapping added here must have the same
        // signature as the others. It covers the platform, the four terminals and the two counter
        // selections.
        for (const auto map :
             {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
              rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
              rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
              rules::Mapping_CNr_To_Counter2_Selection}) {
            // ASSERT_TRUE leaves only this helper, not the calling test, and it compiles only in a
            // function returning void. On a failure the remaining mappings are skipped.
            ASSERT_TRUE(map(Ctx(), element));
        }
    }

    // Keeps the order of the page's control list and leaves out whatever isn't a parameter row.
    // Comparing the result with a table therefore catches a missing, extra, doubled or moved row
    // as well as a wrong index or tag.
    static Rows FormRows(const ui::pages::PageTemplate& page) {
        Rows rows;
        for (const auto& control : page.Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (row) rows.emplace_back(row->Index(), row->ParameterTag());
        }
        return rows;
    }
    // Finds the row whether it is shown or not and returns null if the page has none with this
    // tag. The tag must match in full, including the record part before the slash.
    static std::shared_ptr<framework::ctlParameter> RowOf(const ui::pages::PageTemplate& page,
                                                          const std::string& tag) {
        for (const auto& control : page.Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (row && row->ParameterTag() == tag) return row;
        }
        return nullptr;
    }
    // This is the validity of the element in the model. It can differ from what a page shows: a
    // pulse page may hide a unit row whose element is valid because of another output.
    bool Valid(const std::string& path) {
        return datamodel::AsDataElement(Params().Item(path))->Validity();
    }

    // Every row shows its element's label, whatever the form's placeholder.
    void ExpectElementLabels(const ui::pages::PageTemplate& page) {
        // Row() is given the control index from the form, not the position in the list; the two
        // differ in these forms.
        for (const auto& [index, tag] : FormRows(page)) {
            EXPECT_EQ(Row(page, index)->LabelText(),
                      datamodel::AsDataElement(Params().Item(tag))->Label())
                << tag;
        }
    }

    // The diagram of an output page: eight plain leading blocks, the page's own highlighted.
    static void ExpectDiagram(const ui::pages::PageTemplate& page, int32_t highlighted) {
        // A missing diagram ends this helper at the next line, before the pointer is used; the
        // calling test then goes on with its own checks.
        const auto area = page.Get<ui::ctlOrientationArea>("ctlOrientationArea");
        ASSERT_NE(area, nullptr);
        // Fourteen slots: 0 to 7 are the plain blocks, slot 8 is the one that differs from page to
        // page, and 9 to 13 must be empty (0). Filter and selftest appear twice, so the position
        // matters and not just the set of images.
        const std::array<int32_t, 14> blocks = {ui::oabim_Sensor_N,
                                                ui::oabim_Calib_N,
                                                ui::oabim_Filter_N,
                                                ui::oabim_Selftest_N,
                                                ui::oabim_Selection_N,
                                                ui::oabim_Filter_N,
                                                ui::oabim_Scaling_N,
                                                ui::oabim_Selftest_N,
                                                highlighted,
                                                0,
                                                0,
                                                0,
                                                0,
                                                0};
        for (int i = 0; i < 14; ++i) EXPECT_EQ(area->BlockImage(i), blocks[i]) << "block " << i;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(area->LabelText(i), ui::slt_Standard);
        EXPECT_EQ(area->Height(), 1875);  // the one-row style
        // The diagram's id is built from the page's: a page with the id "nav.b$" has a diagram
        // with "nav.b$.1$".
        EXPECT_EQ(area->InvokeId(), page.InvokeId() + ".1$");
    }

    // The object numbers of the records the converter was asked to write.
    std::set<int> WrittenRecords() const {
        // A set hides repeated writes, so a caller that cares about "once" must also compare the
        // number of requests.
        std::set<int> records;
        for (const auto& request : device->Requests()) {
            // A request counts only with command 128, at least five data bytes and the lowest bit
            // of byte 3 set. The size is tested before Data[3] is read, so a short request is
            // skipped instead of being read past its end.
            if (request.Command == 128 && request.Data.size() >= 5 && (request.Data[3] & 1) != 0) {
                // The object number is sent high byte first: bytes 165 and 217 give 165 * 256 +
                // 217 = 42457, the number that RecordNumber reads from an "s42457_..." tag.
                records.insert(request.Data[0] << 8 | request.Data[1]);
            }
        }
        return records;
    }
    // The records of all rows of a page, shown or not.
    static std::set<int> PageRecords(const ui::pages::PageTemplate& page) {
        // Rows that are members of one record collapse into one entry. On page A, 42457 and 42458
        // each stand behind two rows, so 15 rows give 13 numbers. This is the value to compare
        // with WrittenRecords.
        std::set<int> records;
        for (const auto& [index, tag] : FormRows(page)) records.insert(RecordNumber(tag));
        return records;
    }
    // Starts the page's own write and waits for its end. True means that it started, reported its
    // end exactly once and delivered 0 as the second event argument.
    bool Write(ui::pages::PageTemplate& page) {
        const auto bar = page.ReadWriteBar();
        int done = 0;
        Variant extra;
        // Subscribed before the write starts, so an end reported during the start call isn't
        // missed. The handler holds references to the locals done and extra.
        const auto id = bar->Subscribe("TransferDone", [&](widgets::EventParams& p) {
            ++done;
            extra = p[1];
        });
        // The write function belongs to a separate interface of the page. The cast to a reference
        // throws std::bad_cast if a page doesn't implement it, which fails the test instead of
        // using a null pointer.
        const bool started = dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(page)
                                 .IPrivateGUIReadWriteSaveLoad_WriteParameter();
        // Waits only after a successful start; a write that was refused has no end to wait for.
        if (started) RunUntil([&] { return done > 0; });
        // The handler must be gone before this function returns, since done and extra end with it
        // and a later transfer on the same bar would write into dead storage.
        bar->Unsubscribe(id);
        // Tests for exactly one event, so a second one seen before the subscription ends also
        // makes the result false. If the write didn't start, extra is still empty and isn't looked
        // at.
        return started && done == 1 && platform::CLng(extra) == 0;
    }
};

// --- Status output pages
// --------------------------------------------------------------------------

struct StatusPage {
    const char* name;
    const char* hardware;  // the page's own terminal
    // Points to one of the tables above, which live as long as the program; nothing is copied.
    const Rows* rows;
    // The image expected in slot 8 of the diagram.
    int32_t block;
};
const StatusPage kStatusPages[] = {
    {"status_output_a", kHardwareA, &kStatusRowsA, ui::oabim_Digital_Status_Out_a_H},
    {"status_output_b", kHardwareB, &kStatusRowsB, ui::oabim_Digital_Status_Out_b_H},
    {"status_output_c", kHardwareC, &kStatusRowsC, ui::oabim_Digital_Status_Out_C_H},
    {"status_output_d", kHardwareD, &kStatusRowsD, ui::oabim_Digital_Status_Out_d_H},
};

// Checks the binding first and the layout after a change of width. The expected places depend on
// the row's index alone, because index 2 is the mode and index 7 the inversion in all four forms.
TEST_F(OutputPagesPsTest, StatusPagesBindTheirFormAndLayTheOtherTerminalsOnOneLine) {
    for (const StatusPage& p : kStatusPages) {
        SCOPED_TRACE(p.name);
        // Fits the page's own terminal with a status output (4) before the page opens.
        SetValue(p.hardware, Variant(4));
        // Taken after the terminal was set, because that may change the status itself. The
        // comparison below then covers the opening alone.
        const int32_t status = DataStatus();
        const auto page = OpenPage(p.name, std::string("nav.") + p.name + "$");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(DataStatus(), status);
        EXPECT_EQ(FormRows(*page), *p.rows);
        // One link per form row, hidden rows included. Too few would mean a row without its
        // element, too many a row linked twice.
        EXPECT_EQ(page->ParamSite()->LinkCount(), p.rows->size());
        ExpectElementLabels(*page);
        ExpectDiagram(*page, p.block);
        // Mode and inversion keep their places; every row of another terminal stands on the
        // line of the reference row, also after a resize.
        page->SetWidth(7000);
        // The event is raised by hand so that the page lays itself out for the new width before
        // the positions are read.
        page->RaiseEvent("Resize");
        for (const auto& [index, tag] : *p.rows) {
            // Three lines: the mode at 360, the rows for the other terminals at 720, the inversion
            // at 1440. Sharing 720 works because at most one of those rows is shown at a time,
            // which the next test checks.
            const int expected = index == 2 ? 360 : index == 7 ? 1440 : 720;
            EXPECT_EQ(Row(*page, index)->Top(), expected) << tag;
        }
        // The shape is drawn 10 wider than the page: 7000 + 10.
        EXPECT_EQ(page->Item("Shape", 0)->Width(), 7010);
    }
}

// A status output can follow another terminal. The mode chooses the terminal, and the kind of
// module fitted there chooses which alternative row appears between the inversion and the mode.
// With no matching row, just those two are left.
TEST_F(OutputPagesPsTest, StatusPagesShowTheRowThatFitsTheReferencedTerminal) {
    // Copied by position from the form tables, so the case table below can name these rows without
    // repeating their tags.
    const std::string invertB = kStatusRowsB[0].second;
    const std::string modeB = kStatusRowsB[10].second;
    const std::string invertC = kStatusRowsC[0].second;
    const std::string modeC = kStatusRowsC[12].second;
    struct Case {
        const char* name;
        const char* page;
        const char* ownHardware;
        std::string mode;
        // The meaning depends on the page, since a page doesn't list itself: 10 refers to C on
        // page B but to B on page D. 9 refers to A on pages B and C, and 11 to D on pages A and C.
        int modeValue;
        const char* sourceHardware;
        int sourceKind;
        // Compared as an ordered list, so the expected rows must follow the form table: inversion
        // first, mode last.
        std::vector<std::string> shown;  // in form order
    };
    // The cases come in contrasts. B on mode 10 shows the current row when C is of kind 1, nothing
    // extra when C is of kind 2, and nothing extra on mode 3 although C is again of kind 1. A
    // control input (6) shows the row without a function when it sits at A, but no row when it
    // sits at D.
    const Case cases[] = {
        {"B follows C fitted with a current output",
         "status_output_b",
         kHardwareB,
         modeB,
         10,
         kHardwareC,
         1,
         {invertB, kStatusRowsB[5].second, modeB}},
        {"B follows C, which has no frequency row",
         "status_output_b",
         kHardwareB,
         modeB,
         10,
         kHardwareC,
         2,
         {invertB, modeB}},
        {"B on a mode of its own",
         "status_output_b",
         kHardwareB,
         modeB,
         3,
         kHardwareC,
         1,
         {invertB, modeB}},
        {"C follows D fitted with a control input",
         "status_output_c",
         kHardwareC,
         modeC,
         11,
         kHardwareD,
         6,
         {invertC, modeC}},
        {"C follows A fitted with a control input",
         "status_output_c",
         kHardwareC,
         modeC,
         9,
         kHardwareA,
         6,
         {invertC, kStatusRowsC[11].second, modeC}},
        {"A follows D fitted with a pulse output",
         "status_output_a",
         kHardwareA,
         kStatusRowsA[10].second,
         11,
         kHardwareD,
         3,
         {kStatusRowsA[0].second, kStatusRowsA[2].second, kStatusRowsA[10].second}},
        {"D follows B fitted with a status output",
         "status_output_d",
         kHardwareD,
         kStatusRowsD[12].second,
         10,
         kHardwareB,
         4,
         {kStatusRowsD[0].second, kStatusRowsD[4].second, kStatusRowsD[12].second}},
    };
    // The cases run on one model, so each sets its own terminal, the source terminal and the mode
    // anew instead of relying on what the case before left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetValue(c.ownHardware, Variant(4));
        SetValue(c.sourceHardware, Variant(c.sourceKind));
        SetValue(c.mode, Variant(c.modeValue));
        // The id is built from the case name, not the page name, because several cases open the
        // same page.
        const auto page = OpenPage(c.page, std::string("nav.") + c.name + "$");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(VisibleTags(*page), c.shown);
        // Releases the page before the next case changes terminals, so an earlier page doesn't
        // take part in the later checks.
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }

    // A new module at the referenced terminal changes the row of the open page, on its line.
    SetValue(kHardwareB, Variant(4));
    // A starts as a current output, and mode 9 makes B follow it, so the open page first shows the
    // row at [9]. Changing A to a status output must swap that for the row at [7] without
    // reopening the page.
    SetValue(kHardwareA, Variant(1));
    SetValue(modeB, Variant(9));
    const auto page = OpenPage("status_output_b");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(VisibleTags(*page),
              (std::vector<std::string>{invertB, kStatusRowsB[9].second, modeB}));
    SetValue(kHardwareA, Variant(4));
    EXPECT_EQ(VisibleTags(*page),
              (std::vector<std::string>{invertB, kStatusRowsB[7].second, modeB}));
    // Index 4 is the row that has just appeared; it must stand on the shared line at 720 although
    // it was hidden when the page opened.
    EXPECT_EQ(Row(*page, 4)->Top(), 720);
}

// --- Pulse output pages
// ---------------------------------------------------------------------------

struct PulsePage {
    const char* name;
    const Rows* rows;
    int32_t block;
    // A position in the table, not a control index. The layout test counts the other paired rows
    // from here.
    size_t firstUnitRow;  // the volume unit's place in rows
};
// The offset is 5 for D because of its additional phase-shifted row before the measurement; A and
// B have 4.
const PulsePage kPulsePages[] = {
    {"pulse_output_a", &kPulseRowsA, ui::oabim_Pulse_Freq_A_H, 4},
    {"pulse_output_b", &kPulseRowsB, ui::oabim_Pulse_Freq_B_H, 4},
    {"pulse_output_d", &kPulseRowsD, ui::oabim_Pulse_Freq_D_H, 5},
};

TEST_F(OutputPagesPsTest, PulsePagesBindTheirFormAndShareLinesBetweenVariants) {
    // Fits A, B and D with pulse outputs once; the three pages are then opened in turn on the same
    // fitting.
    MapOrderCode(kPulseFitting);
    for (const PulsePage& p : kPulsePages) {
        SCOPED_TRACE(p.name);
        const int32_t status = DataStatus();
        const auto page = OpenPage(p.name, std::string("nav.") + p.name + "$");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(DataStatus(), status);
        EXPECT_EQ(FormRows(*page), *p.rows);
        ExpectElementLabels(*page);
        ExpectDiagram(*page, p.block);
        // Each mass (and on D the phase-shifted) row on the line of its volume (or normal) row.
        const size_t unit = p.firstUnitRow;
        // For page A, where unit is 4, this means rows 4 and 5 at 2160, 6 and 7 at 2520, and 9 to
        // 12 at 3600. Offset 4 is left out: it is the sign row, which has no volume or mass twin.
        const std::vector<std::pair<size_t, int>> tops = {
            {unit, 2160},     {unit + 1, 2160}, {unit + 2, 2520}, {unit + 3, 2520},
            {unit + 5, 3600}, {unit + 6, 3600}, {unit + 7, 3600}, {unit + 8, 3600}};
        for (const auto& [row, top] : tops) {
            EXPECT_EQ(Row(*page, (*p.rows)[row].first)->Top(), top) << (*p.rows)[row].second;
        }
        // Only form D has two maximum pulse rate rows. Index 0 is the normal one and index 7 the
        // phase-shifted one, and both must stand on the same line.
        if (p.rows == &kPulseRowsD) {
            EXPECT_EQ(Row(*page, 0)->Top(), 1080);
            EXPECT_EQ(Row(*page, 7)->Top(), 1080);
        }
        const auto binder = page->Item("DblValBinder", 0);
        // The bytes C2 B1 are the plus-minus sign in UTF-8. Written as escapes, the expected text
        // doesn't depend on how the source file is encoded.
        EXPECT_EQ(binder->Caption(), " \xC2\xB1");
        // The label stands on the line of the threshold and hysteresis rows, which are at 3600
        // too.
        EXPECT_EQ(binder->Top(), 3600);
    }
}

// Each page shows the unit row of its own output's measurement; the shared unit elements keep
// what the rules derive from all outputs (opening a page announces and changes neither).
TEST_F(OutputPagesPsTest, PulsePagesShowTheirOwnUnitRowAndLeaveTheSharedUnits) {
    MapOrderCode(kPulseFitting);
    struct Case {
        const char* name;
        const char* page;
        // Applied in the order listed, which matters: the concentration measurement is switched on
        // before the concentration and the measurement that depend on it.
        std::vector<std::pair<const char*, int>> values;  // set before the page opens
        // Both flags can be false, for a measurement without a volume or mass unit or for B in its
        // special function. No case expects both rows at once, since they share a line.
        bool volumeShown;
        bool massShown;
    };
    // In most cases another output is given the opposite unit kind, so a page that followed the
    // shared elements would show the wrong row. In the concentration 2 case, concentration 1 is
    // set to 3 (mass) and concentration 2 to 8 (volume); reading the wrong selection for value 28
    // would show the mass row.
    const Case cases[] = {
        {"A volume, D mass",
         "pulse_output_a",
         {{kSelectorB, 1}, {kMeasurementA, 21}, {kMeasurementD, 22}},
         true,
         false},
        {"A mass, D volume",
         "pulse_output_a",
         {{kSelectorB, 1}, {kMeasurementA, 22}, {kMeasurementD, 21}},
         false,
         true},
        {"A concentration 1 by volume, D mass",
         "pulse_output_a",
         {{kSelectorB, 1}, {kConcentration1, 8}, {kMeasurementA, 27}, {kMeasurementD, 22}},
         true,
         false},
        {"A concentration 1 by mass, D volume",
         "pulse_output_a",
         {{kSelectorB, 1},
          {kConcentrationEnable, 1},
          {kConcentration1, 3},
          {kMeasurementA, 27},
          {kMeasurementD, 21}},
         false,
         true},
        {"A concentration 2 by volume, D mass",
         "pulse_output_a",
         {{kSelectorB, 1},
          {kConcentration1, 3},
          {kConcentration2, 8},
          {kMeasurementA, 28},
          {kMeasurementD, 22}},
         true,
         false},
        {"A temperature, D mass",
         "pulse_output_a",
         {{kSelectorB, 1}, {kMeasurementA, 23}, {kMeasurementD, 22}},
         false,
         false},
        {"B special function, A mass",
         "pulse_output_b",
         {{kMeasurementA, 22}, {kMeasurementB, 22}, {kSelectorB, 1}},
         false,
         false},
        {"B mass, A volume",
         "pulse_output_b",
         {{kSelectorB, 0}, {kMeasurementB, 22}, {kMeasurementA, 21}},
         false,
         true},
        {"B volume, D mass",
         "pulse_output_b",
         {{kSelectorB, 0}, {kMeasurementB, 21}, {kMeasurementD, 22}},
         true,
         false},
        {"D mass, A volume",
         "pulse_output_d",
         {{kSelectorB, 1}, {kMeasurementD, 22}, {kMeasurementA, 21}},
         false,
         true},
        {"D volume, A mass",
         "pulse_output_d",
         {{kSelectorB, 1}, {kMeasurementD, 21}, {kMeasurementA, 22}},
         true,
         false},
        {"D concentration 1 by mass, A volume",
         "pulse_output_d",
         {{kSelectorB, 1},
          {kConcentrationEnable, 1},
          {kConcentration1, 3},
          {kMeasurementD, 27},
          {kMeasurementA, 21}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values from earlier cases stay unless this case or a rule changes them, so the order of
        // the cases is part of the test.
        for (const auto& [path, value] : c.values) SetValue(path, Variant(value));
        // Read after the case's values are set and before the page opens, so a difference found
        // later can only come from the opening.
        const bool volumeValid = Valid(kVolumeUnit);
        const bool massValid = Valid(kMassUnit);
        const auto recorder = std::make_shared<UnitAnnouncements>();
        // Registered only now, after the values were set: those changes can announce the units
        // themselves and would fill the list before the page is opened.
        Ctx().GUIManager()->AddGUI("recorder", recorder, false);
        const int32_t status = DataStatus();
        const auto page = OpenPage(c.page, std::string("nav.") + c.name + "$");
        // Removed before the first assertion that can end the test, so the recorder is never left
        // registered, and the name is free for the next case.
        Ctx().GUIManager()->RemoveGUI("recorder");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(recorder->Seen.empty());
        EXPECT_EQ(Valid(kVolumeUnit), volumeValid);
        EXPECT_EQ(Valid(kMassUnit), massValid);
        EXPECT_EQ(DataStatus(), status);
        // The rows are checked against the page's own measurement, while the validity checks above
        // compare the shared elements only with their earlier state.
        EXPECT_EQ(Shows(*page, kVolumeUnit), c.volumeShown);
        EXPECT_EQ(Shows(*page, kMassUnit), c.massShown);
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// Three pages are open on one model here, so a change has to reach the right page and leave the
// other two alone. The test ends with an edit on page B, which must reach all three.
TEST_F(OutputPagesPsTest, OpenPulsePagesEachShowTheirOwnUnitRow) {
    MapOrderCode(kPulseFitting);
    // B is put in normal operation first, so that its measurement counts. A and B start with
    // volume and D with mass.
    SetValue(kSelectorB, Variant(0));
    SetValue(kMeasurementB, Variant(21));
    SetValue(kMeasurementA, Variant(21));
    SetValue(kMeasurementD, Variant(22));
    const auto a = OpenPage("pulse_output_a", "nav.a$");
    const auto d = OpenPage("pulse_output_d", "nav.d$");
    const auto b = OpenPage("pulse_output_b", "nav.b$");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(b, nullptr);
    // No page opened later takes the row of another.
    for (const auto& page : {a, b}) {
        EXPECT_TRUE(Shows(*page, kVolumeUnit));
        EXPECT_FALSE(Shows(*page, kMassUnit));
    }
    EXPECT_FALSE(Shows(*d, kVolumeUnit));
    EXPECT_TRUE(Shows(*d, kMassUnit));

    // A page follows its own measurement while it is open; the others keep their rows.
    SetValue(kMeasurementA, Variant(22));
    // A has changed to mass. B still measures volume, so its row must stay although it shares the
    // unit element with A.
    EXPECT_FALSE(Shows(*a, kVolumeUnit));
    EXPECT_TRUE(Shows(*a, kMassUnit));
    EXPECT_TRUE(Shows(*b, kVolumeUnit));
    EXPECT_TRUE(Shows(*d, kMassUnit));
    SetValue(kSelectorB, Variant(1));
    EXPECT_FALSE(Shows(*b, kVolumeUnit));
    EXPECT_FALSE(Shows(*b, kMassUnit));
    // A and D now measure mass, and B in its special function no longer counts, so no output needs
    // the volume unit and the rules make it invalid. Setting the selector back to 0 must bring B's
    // row back, since B's measurement is still 21.
    EXPECT_FALSE(Valid(kVolumeUnit));
    SetValue(kSelectorB, Variant(0));
    EXPECT_TRUE(Shows(*b, kVolumeUnit));

    // A unit chosen on one page shows on the others.
    const auto row = RowOf(*b, kVolumeUnit);
    const std::string before = platform::CStr(Value(kVolumeUnit));
    std::string other;
    // The value list holds entries of the form key:text, separated by "|". The loop takes the
    // first key that differs from the present value, so the edit is a real change. An entry
    // without a colon counts as a key in full.
    for (const std::string& entry : platform::Split(row->ValueList(), "|")) {
        const std::string key = entry.substr(0, entry.find(':'));
        if (key != before) {
            other = key;
            break;
        }
    }
    // Needs at least two different entries in the list; with one, the edit below would prove
    // nothing.
    ASSERT_FALSE(other.empty()) << row->ValueList();
    // Goes through the row's own editing steps instead of SetValue, in the order a user would:
    // start, enter, then end with true, after which the value must be in the model.
    ASSERT_TRUE(row->StartEdit());
    ASSERT_TRUE(row->Type(Variant(other)));
    row->EndEdit(true);
    EXPECT_EQ(platform::CStr(Value(kVolumeUnit)), other);
    // The volume row is hidden on A and D at this point, as both measure mass. RowOf finds hidden
    // rows too, so this also shows that a hidden row follows the shared element.
    for (const auto& page : {a, d}) {
        EXPECT_EQ(platform::CStr(RowOf(*page, kVolumeUnit)->Value()), other);
    }
}

// The " ±" label of page B follows the special-function selector on every notice, whatever
// element it names; pages A and D always show theirs.
TEST_F(OutputPagesPsTest, PulseBLabelFollowsTheSelector) {
    MapOrderCode(kPulseFitting);
    SetValue(kSelectorB, Variant(1));
    const auto b = OpenPage("pulse_output_b", "nav.b$");
    const auto a = OpenPage("pulse_output_a", "nav.a$");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, nullptr);
    const auto label = b->Item("DblValBinder", 0);
    // The selector was already 1 when the page opened, so the label must be hidden from the start,
    // without waiting for a notice.
    EXPECT_FALSE(label->Visible());
    struct Case {
        // Held as a Variant because one case needs an empty value, which an int couldn't express.
        Variant selector;
        bool visible;
    };
    // The order matters, because 2 leaves the label as it was: after 0 it stays visible, after 1
    // it stays hidden. An empty selector counts like 0 and shows the label again, and the final 1
    // hides it once more.
    const Case cases[] = {
        {Variant(0), true},  {Variant(2), true}, {Variant(1), false},
        {Variant(2), false}, {Variant(), true},  {Variant(1), false},
    };
    const auto selector = datamodel::AsDataElement(Params().Item(kSelectorB));
    for (const Case& c : cases) {
        // An empty value converts to no text, so the word is added to keep that case recognisable
        // in a failure message.
        SCOPED_TRACE(platform::CStr(c.selector) + (c.selector.IsEmpty() ? "empty" : ""));
        // Stored without a notice of its own: the next notice of another element shows it.
        selector->TransientValue = c.selector;
        // The notice names the measurement of output A, not the selector. Page B must read the
        // selector again anyway, or the label would keep its old state.
        Params().DataChanged(Params().Item(kMeasurementA), "");
        EXPECT_EQ(label->Visible(), c.visible);
        EXPECT_TRUE(a->Item("DblValBinder", 0)->Visible());
    }
}

// Needs a connected device, since the requests it receives are what is compared. Every page is
// written with its own terminal fitted to match.
TEST_F(OutputPagesPsTest, PageWriteSendsEachRecordOfThePageOnce) {
    StartDevice();
    ASSERT_TRUE(Connect());
    MapOrderCode(kPulseFitting);
    // A common starting point: A measures mass, B volume, and all four terminals are status
    // outputs. The table below then changes only what a page needs.
    SetValue(kMeasurementA, Variant(22));
    SetValue(kMeasurementB, Variant(21));
    SetValue(kHardwareB, Variant(4));
    SetValue(kHardwareC, Variant(4));
    SetValue(kHardwareD, Variant(4));
    SetValue(kHardwareA, Variant(4));
    // A pulse page gets kind 3 on its own terminal, a status page kind 4 and a mode that follows
    // another terminal. The c_str() pointers stay valid because the form tables outlive the test.
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, int>>>> pages = {
        {"pulse_output_a", {{kHardwareA, 3}}},
        {"pulse_output_b", {{kHardwareB, 3}}},
        {"pulse_output_d", {{kHardwareD, 3}}},
        {"status_output_a", {{kHardwareA, 4}, {kStatusRowsA[10].second.c_str(), 9}}},
        {"status_output_b", {{kHardwareB, 4}, {kStatusRowsB[10].second.c_str(), 10}}},
        {"status_output_c", {{kHardwareC, 4}, {kStatusRowsC[12].second.c_str(), 11}}},
        {"status_output_d", {{kHardwareD, 4}, {kStatusRowsD[12].second.c_str(), 9}}},
    };
    for (const auto& [name, values] : pages) {
        SCOPED_TRACE(name);
        for (const auto& [path, value] : values) SetValue(path, Variant(value));
        const auto page = OpenPage(name, std::string("nav.") + name + "$");
        ASSERT_NE(page, nullptr);
        // Drops the requests made while connecting or for earlier pages, so only this write is
        // counted.
        device->ClearRequests();
        ASSERT_TRUE(Write(*page));
        // Each record once, hidden rows included: a record stays valid when the rules make its
        // member invalid, and the record is what goes to the converter.
        EXPECT_EQ(WrittenRecords(), PageRecords(*page));
        // The set comparison can't see a repeated record, so the number of requests is compared
        // too. For pulse page A that is 13 requests for 15 rows. A request that isn't a record
        // write would also break the equality.
        EXPECT_EQ(device->Requests().size(), PageRecords(*page).size());
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// What the navigation container does for each node of these pages: the page by the node's
// ProgID, started with a child id and a function call carrying the node's function id.
TEST_F(OutputPagesPsTest, EveryNodeOfThesePagesOpensForThreeFittings) {
    // Filters the tree down to the seven pages tested here; other nodes are skipped.
    const std::set<std::string> progIds = {
        "kv83mt06_1_00.pulse_output_a",  "kv83mt06_1_00.pulse_output_b",
        "kv83mt06_1_00.pulse_output_d",  "kv83mt06_1_00.status_output_a",
        "kv83mt06_1_00.status_output_b", "kv83mt06_1_00.status_output_c",
        "kv83mt06_1_00.status_output_d"};
    struct Case {
        const char* code;
        std::set<std::string> shown;  // the ProgIDs of the nodes the tree shows
    };
    // The first two fittings show only some of the pages, while the third shows the three pulse
    // pages and no status page. The set holds what must be visible; hidden nodes are opened too
    // but not listed.
    const Case cases[] = {
        {"QH52011100",
         {"kv83mt06_1_00.status_output_b", "kv83mt06_1_00.status_output_c",
          "kv83mt06_1_00.pulse_output_d"}},
        {"QH52011D10", {"kv83mt06_1_00.pulse_output_b"}},
        {kPulseFitting,
         {"kv83mt06_1_00.pulse_output_a", "kv83mt06_1_00.pulse_output_b",
          "kv83mt06_1_00.pulse_output_d"}},
    };
    const auto navigation =
        std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(Ctx())->Navigation);
    ASSERT_NE(navigation, nullptr);
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MapOrderCode(c.code);
        const auto tree = platform::XmlDocument::Create();
        // The tree is fetched after the order code was mapped, since which nodes are hidden
        // depends on the fitting. It is read again for every case.
        ASSERT_TRUE(tree->LoadXml(navigation->CurTreeStructure()));
        std::set<std::string> shown;
        for (const platform::XmlNode& node : tree->SelectNodes("//node")) {
            // A node without this attribute yields an empty string, which isn't in the set, so it
            // is passed over like a node of another page.
            const std::string progId = node.GetAttribute("ctl").value_or("");
            if (progIds.count(progId) == 0) continue;
            SCOPED_TRACE(progId);
            // Only records the visibility. There is no early exit for a hidden node, so its page
            // is opened all the same.
            if (!dtm::IsTreeNodeHidden(node)) shown.insert(progId);
            const auto page =
                std::dynamic_pointer_cast<ui::pages::PageTemplate>(ui::CreateControl(progId));
            ASSERT_NE(page, nullptr);
            // The width is set before the start, so the page is initialised at this size.
            page->SetWidth(9855);
            framework::FunctionCall call;
            call.SetFunctionId(
                dtm::GetFunctionIdOfNode(Ctx(), node.GetAttribute("key").value_or("")));
            const int32_t status = DataStatus();
            // The counter runs on across the fittings, so no two pages get the same id.
            const std::string id = "container." + std::to_string(++opened) + "$";
            ASSERT_TRUE(page->IDtmActiveXControl_Init(id, call.GetXML(), dtm));
            EXPECT_EQ(DataStatus(), status);
            EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
        }
        EXPECT_EQ(shown, c.shown);
    }
    // Seven pages for each of three fittings. The count guards against a loop that passes because
    // the tree held no matching nodes: the checks inside it run only for nodes that were found.
    EXPECT_EQ(opened, 21);
}

}  // namespace
}  // namespace ui_pages_test
