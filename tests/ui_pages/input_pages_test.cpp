// The input, limit-switch, counter and interface pages opened on the real model: their rows,
// alternative rows, diagrams, sign labels, set-up notices, transfers and commands, and the
// counters of the simulated converter behind the counter pages' command rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "frame/parameter_edit.h"
#include "framework/gui_manager.h"
#include "framework/i_private_gui.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "page_fixture.h"
#include "platform/component_info.h"
#include "platform/host_services.h"
#include "platform/xml.h"
#include "rules/io_config_tables.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/control_pictures.h"
#include "widgets/dump.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

// Records the elements of the change notices that reach the user interfaces.
class NoticeRecorder : public framework::IPrivateGUI {
  public:
    // Holds the names in order of arrival, with repeats kept, so that both the sequence and the
    // number of notices can be checked.
    std::vector<std::string> Names;
    // The interface requires this method and those around it. Only ParameterChanged records
    // something; the others do nothing, or agree to closing.
    bool IPrivateGUI_CloseGUI() override { return true; }
    void IPrivateGUI_LockStateChanged(bool) override {}
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override {
        Names.push_back(pda->IPrivateDataElement_Name());
    }
    void IPrivateGUI_ParameterSetChanged() override {}
    void IPrivateGUI_SetLanguage(int32_t) override {}
    void IPrivateGUI_ValidateParameters() override {}

    // The recorded names that are among `names`, in the order they arrived.
    std::vector<std::string> Among(const std::vector<std::string>& names) const {
        // The result follows the order of arrival, not that of the wanted list, and a name that
        // arrived twice appears twice. When it equals the wanted list, each notice came exactly
        // once and in that order.
        std::vector<std::string> found;
        for (const std::string& name : Names) {
            for (const std::string& wanted : names) {
                if (name == wanted) found.push_back(name);
            }
        }
        return found;
    }
};

using ObjectKey = std::pair<int, int>;

class InputPagesTest : public PageTest {
  protected:
    // Runs before each test body, so every test of this fixture gets its own call of
    // NewRealInstance.
    void SetUp() override { NewRealInstance(); }

    // The recorder hears only what is sent after this call, so tests call it right before opening
    // a page. The name "recorder" is the handle for RemoveGUI, which the tests with a loop call
    // before registering the next one.
    std::shared_ptr<NoticeRecorder> RecordNotices() {
        auto recorder = std::make_shared<NoticeRecorder>();
        Ctx().GUIManager()->AddGUI("recorder", recorder, false);
        return recorder;
    }

    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(Params().Item(path));
    }

    // Gives null when the page has no orientation area or has one of another kind; Blocks relies
    // on that.
    static std::shared_ptr<ui::ctlOrientationArea> Diagram(const ui::pages::PageTemplate& page) {
        return std::dynamic_pointer_cast<ui::ctlOrientationArea>(page.OrientationArea());
    }
    // The 14 blocks the page's diagram shows.
    static std::vector<int32_t> Blocks(const ui::pages::PageTemplate& page) {
        std::vector<int32_t> blocks;
        const auto diagram = Diagram(page);
        // The pointer is tested in the loop condition, so a page without a diagram yields an empty
        // list and not a crash. Such a list cannot equal a chain of 14 blocks.
        for (int i = 0; diagram && i < ui::kOrientationBlockCount; ++i) {
            blocks.push_back(diagram->BlockImage(i));
        }
        return blocks;
    }
    // Blocks 0, 1 and 8 are the ones in which these pages differ. The rest is the same on all of
    // them, with 9 to 13 empty.
    static std::vector<int32_t> Chain(int32_t block0, int32_t block1, int32_t block8) {
        using namespace ui;
        return {
            block0,         block1,          oabim_Filter_N,   oabim_Selftest_N, oabim_Selection_N,
            oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, block8,           oabim_None,
            oabim_None,     oabim_None,      oabim_None,       oabim_None};
    }

    // The device object (number, sub-number) of the record an element belongs to.
    ObjectKey RecordKey(const std::string& tag) {
        // A tag ending in a slash already names a record, such as "p6146_28_Zaehler_A/". Otherwise
        // the part after the last slash is cut off, so
        // "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a" becomes
        // "p42103_32_messwert_klemme_a/".
        const std::string record = tag.ends_with("/") ? tag : tag.substr(0, tag.rfind('/') + 1);
        const auto header = Element(record + "header");
        EXPECT_NE(header, nullptr) << record;
        // The expectation above reports the missing header without leaving the function, so this
        // return is needed before the header is used. The caller then gets the key 0, 0.
        if (!header) return {};
        std::vector<int> bytes;
        // The header's initial value may be held as a byte array or as a general array. Both are
        // brought into one list of numbers; another kind leaves it empty and fails the length
        // check below.
        const Variant& v = header->InitialValue;
        if (v.IsByteArray()) {
            for (const uint8_t b : v.BytesRef().Items) bytes.push_back(b);
        } else if (v.IsArray()) {
            for (const auto& item : v.ArrayRef().Items) bytes.push_back(platform::CByte(item));
        }
        EXPECT_GE(bytes.size(), 3u) << record;
        if (bytes.size() < 3) return {};
        // The first two bytes form the object number, high byte first, and the third is the
        // sub-number. The bytes 24, 2, 29 give 24 * 256 + 2 = 6146 and the key 6146, 29.
        return {bytes[0] << 8 | bytes[1], bytes[2]};
    }
    // The records the rows of a page name, command rows left out, each once in form order.
    std::vector<ObjectKey> TransferableRecords(const ui::pages::PageTemplate& page) {
        std::vector<ObjectKey> keys;
        for (const auto& control : page.Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            // Control type 5 marks a command row. It is left out because a page transfer must not
            // trigger commands. Controls that are not rows fall out by the same test.
            if (!row || row->ControlType() == 5) continue;
            const std::string tag = row->ParameterTag();
            // For a tag without a slash rfind returns npos, and npos + 1 wraps to 0. The record
            // name is then empty, and whether the row counts depends on the lookup in the next
            // step.
            const std::string record = tag.ends_with("/") ? tag : tag.substr(0, tag.rfind('/') + 1);
            // Looked up here first because RecordKey reports a missing header as a test failure,
            // whereas on a page such a row is legitimate.
            if (!Params().Find(record + "header")) continue;  // no device record
            const ObjectKey key = RecordKey(tag);
            // Several rows can share one record: rows 6 and 13 of limit_switch_a both belong to
            // "s4448_32_limit_a_conc1/". The search keeps the first occurrence and thereby the
            // form order.
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        return keys;
    }
    // The objects the converter was asked to write (or read) with command 128, from request
    // `from` on.
    std::vector<ObjectKey> WrittenObjects(size_t from, bool write = true) const {
        std::vector<ObjectKey> keys;
        const auto& requests = device->Requests();
        for (size_t i = from; i < requests.size(); ++i) {
            const auto& data = requests[i].Data;
            // The length is tested before byte 3 is read. Bit 0 of that byte tells a write from a
            // read, and a request in the other direction than asked for is skipped.
            if (requests[i].Command != 128 || data.size() < 5 || ((data[3] & 1) != 0) != write) {
                continue;
            }
            // Repeats are kept and the order of the requests is preserved. The counter command
            // test relies on this, since it expects the same object twice in a row.
            keys.emplace_back(data[0] << 8 | data[1], data[2]);
        }
        return keys;
    }
    // Reads or writes the page through the frame's command and waits for the bar's end; the
    // objects the converter was asked for, sorted, each once.
    std::vector<ObjectKey> TransferPage(ui::pages::PageTemplate& page, bool write) {
        // Marks the end of the requests made so far, so that connecting and earlier transfers do
        // not count towards this one.
        const size_t before = device->Requests().size();
        int done = 0;
        // Subscribed before the command is started, so that an early end of the transfer is not
        // missed. The callback holds a reference to the local counter.
        const auto id = page.ReadWriteBar()->Subscribe("TransferDone", [&] { ++done; });
        // A page that lacks the transfer interface makes this reference cast throw, which gtest
        // reports as a failure of the test.
        auto& rw = dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(page);
        EXPECT_TRUE(write ? rw.IPrivateGUIReadWriteSaveLoad_WriteParameter()
                          : rw.IPrivateGUIReadWriteSaveLoad_ReadParameter());
        // The commands above only start the transfer. The requests are complete when the bar has
        // reported its end, so they are collected after this wait.
        RunUntil([&] { return done > 0; });
        // Has to happen before the function returns: the callback refers to a local variable, and
        // a later transfer on the same page would otherwise write to it.
        page.ReadWriteBar()->Unsubscribe(id);
        std::vector<ObjectKey> keys = WrittenObjects(before, write);
        // The order in which the page sends its requests is not part of the check. Sorting also
        // has to come before unique, which removes equal neighbours only.
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }

    // The order code of the data set, mapped as the device identification does.
    void MapOrderCode(const std::string& code) {
        const auto element = Element(std::string(rules::kOrderCodePath));
        // The code is stored before the mappings run, because each of them is handed this element
        // as its source.
        element->TransientValue = Variant(code);
        for (const auto map :
             {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
              rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
              rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
              rules::Mapping_CNr_To_Counter2_Selection}) {
            // A failed mapping leaves this helper, not the calling test, which goes on. gtest
            // still marks the test as failed.
            ASSERT_TRUE(map(Ctx(), element));
        }
    }
};

// --- Limit switch pages ---------------------------------------------------------------------

struct LimitSwitch {
    // Describes one page: its name, the image expected at diagram position 8, and the tags of
    // selected rows. Rows without an entry are checked by number and place only.
    const char* Page;
    int32_t Block8;
    // Tags by row index.
    std::map<int, std::string> Tags;
};

// The four pages use the same row numbers, so one test body serves them all. Rows 6 and 14 end in
// the same parameter name and differ only in the record before the slash, which is why full tags
// are stored.
const std::vector<LimitSwitch>& LimitSwitches() {
    // Twelve of the 23 rows are listed per page. Entries 2, 6, 14, 16, 18 and 20 must exist on
    // each, because the tests read them with at(), which throws when a key is missing.
    static const std::vector<LimitSwitch> pages{
        {"limit_switch_a",
         ui::oabim_Digital_Status_Out_a_H,
         {{2, "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a"},
          {9, "s42459_32_grenzwert_a_durchflussgeschwindi/p43024_32_schwelle_geschwindigkeit_a"},
          {10, "s42459_32_grenzwert_a_durchflussgeschwindi/p43029_32_hysterese_geschwindigkeit_a"},
          {0, "s42460_32_grenzwert_a_volumendurchfluss/p43025_32_schwelle_volumendurchf_a"},
          {1, "s42460_32_grenzwert_a_volumendurchfluss/p43030_32_hysterese_volumendurchf_a"},
          {5, "s42462_32_grenzwert_a_spulentemperatur/p43027_32_schwelle_spulentemperatur_a"},
          {6, "s4448_32_limit_a_conc1/p4441_32_hysteresis_conc_a"},
          {13, "s4448_32_limit_a_conc1/p4440_32_limit_value_conc_a"},
          {14, "s4449_32_limit_a_conc2/p4441_32_hysteresis_conc_a"},
          {16, "s4450_32_limit_a_diag1/p42963_32_hysterese_diagnose_a"},
          {18, "s4451_32_limit_a_diag2/p42963_32_hysterese_diagnose_a"},
          {20, "s4452_32_limit_a_diag3/p42963_32_hysterese_diagnose_a"}}},
        {"limit_switch_b",
         ui::oabim_Digital_Status_Out_b_H,
         {{2, "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b"},
          {9, "s42445_32_grenzwert_b_durchflussgeschwindi/p43012_32_schwelle_geschwindigkeit_b"},
          {10, "s42445_32_grenzwert_b_durchflussgeschwindi/p43017_32_hysterese_geschwindigkeit_b"},
          {0, "s42446_32_grenzwert_b_volumendurchfluss/p43013_32_schwelle_volumendurchf_b"},
          {1, "s42446_32_grenzwert_b_volumendurchfluss/p43018_32_hysterese_volumendurchf_b"},
          {5, "s42448_32_grenzwert_b_spulentemperatur/p43015_32_schwelle_spulentemperatur_b"},
          {6, "s4498_32_limit_b_conc1/p4491_32_hysteresis_conc_b"},
          {13, "s4498_32_limit_b_conc1/p4490_32_limit_value_conc_b"},
          {14, "s4499_32_limit_b_conc2/p4491_32_hysteresis_conc_b"},
          {16, "s4500_32_limit_b_diag1/p42966_32_hysterese_diagnose_b"},
          {18, "s4501_32_limit_b_diag2/p42966_32_hysterese_diagnose_b"},
          {20, "s4502_32_limit_b_diag3/p42966_32_hysterese_diagnose_b"}}},
        {"limit_switch_c",
         ui::oabim_Digital_Status_Out_C_H,
         {{2, "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c"},
          {9, "s42440_32_grenzwert_c_durchflussgeschwindi/p43000_32_schwelle_geschwindigkeit_c"},
          {10, "s42440_32_grenzwert_c_durchflussgeschwindi/p43005_32_hysterese_geschwindigkeit_c"},
          {0, "s42441_32_grenzwert_c_volumendurchfluss/p43001_32_schwelle_volumendurchf_c"},
          {1, "s42441_32_grenzwert_c_volumendurchfluss/p43006_32_hysterese_volumendurchf_c"},
          {5, "s42443_32_grenzwert_c_spulentemperatur/p43003_32_schwelle_spulentemperatur_c"},
          {6, "s4548_32_limit_c_conc1/p4541_32_hysteresis_conc_c"},
          {13, "s4548_32_limit_c_conc1/p4540_32_limit_value_conc_c"},
          {14, "s4549_32_limit_c_conc2/p4541_32_hysteresis_conc_c"},
          {16, "s4550_32_limit_c_diag1/p42969_32_hysterese_diagnose_c"},
          {18, "s4551_32_limit_c_diag2/p42969_32_hysterese_diagnose_c"},
          {20, "s4552_32_limit_c_diag3/p42969_32_hysterese_diagnose_c"}}},
        {"limit_switch_d",
         ui::oabim_Digital_Status_Out_d_H,
         {{2, "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d"},
          {9, "s42435_32_grenzwert_d_durchflussgeschwindi/p42279_32_schwelle_geschwindigkeit_d"},
          {10, "s42435_32_grenzwert_d_durchflussgeschwindi/p42284_32_hysterese_geschwindigkeit_d"},
          {0, "s42436_32_grenzwert_d_volumendurchfluss/p42280_32_schwelle_volumendurchf_d"},
          {1, "s42436_32_grenzwert_d_volumendurchfluss/p42285_32_hysterese_volumendurchf_d"},
          {5, "s42438_32_grenzwert_d_spulentemperatur/p42282_32_schwelle_spulentemperatur_d"},
          {6, "s4598_32_limit_d_conc1/p4591_32_hysteresis_conc_d"},
          {13, "s4598_32_limit_d_conc1/p4590_32_limit_value_conc_d"},
          {14, "s4599_32_limit_d_conc2/p4591_32_hysteresis_conc_d"},
          {16, "s4600_32_limit_d_diag1/p42978_32_hysterese_diagnose_d"},
          {18, "s4601_32_limit_d_diag2/p42978_32_hysterese_diagnose_d"},
          {20, "s4602_32_limit_d_diag3/p42978_32_hysterese_diagnose_d"}}},
    };
    return pages;
}

// Limit value rows, written in the same sequence as their hysteresis rows below: 9 goes with 10, 0
// with 1, 13 with 6. Row 5, the temperature limit, has no partner, so this list is one longer.
constexpr int kLimitRows[] = {9, 0, 3, 5, 7, 13, 15, 17, 19, 21};
constexpr int kHysteresisRows[] = {10, 1, 4, 8, 6, 14, 16, 18, 20};

TEST_F(InputPagesTest, LimitSwitchPagesShowTheSelectedQuantityOnTheSharedLine) {
    for (const LimitSwitch& ls : LimitSwitches()) {
        SCOPED_TRACE(ls.Page);
        const auto page = OpenPage(ls.Page, std::string("ls-") + ls.Page);
        ASSERT_NE(page, nullptr);
        // Made up of the 10 limit value rows, the 9 hysteresis rows and the 4 rows that keep their
        // designed place.
        EXPECT_EQ(page->ParamSite()->LinkCount(), 23u);
        for (const auto& [index, tag] : ls.Tags) EXPECT_EQ(Row(*page, index)->ParameterTag(), tag);
        // Blocks 0 and 1 are expected with their normal images; the highlighted one is the output
        // at position 8, which differs from page to page.
        EXPECT_EQ(Blocks(*page), Chain(ui::oabim_Sensor_N, ui::oabim_Calib_N, ls.Block8));

        // Every limit value and hysteresis row on the shared line; the others where designed,
        // also after a resize.
        page->SetWidth(7000);
        // Raised after the width is set, so the layout runs a second time. The checks below then
        // prove that neither opening nor resizing moves a row off its line.
        page->RaiseEvent("Resize");
        for (const int index : kLimitRows) EXPECT_EQ(Row(*page, index)->Top(), 720) << index;
        for (const int index : kHysteresisRows) EXPECT_EQ(Row(*page, index)->Top(), 720) << index;
        const std::map<int, int> fixed{{2, 360}, {11, 1440}, {22, 1800}, {12, 2160}};
        for (const auto& [index, top] : fixed) EXPECT_EQ(Row(*page, index)->Top(), top) << index;
        // The sign belongs to the shared line and has to stand at the same height as the rows it
        // is placed between.
        EXPECT_EQ(page->Item("DblValBinder", 0)->Top(), 720);

        // The rules pick the rows of the quantity; the links show them. A concentration is
        // offered (and kept) only while the concentration measurement is on.
        SetValue("p4354_32_concentration_enable/p4354_32_concentration_enable", Variant(1));
        // Maps a quantity code to the rows that may show. The codes run in ascending order on one
        // open page: after 22 with rows 3 and 4 comes 23 with row 5 alone, so the previous pair
        // must disappear too.
        const std::map<int, std::set<int>> shown{{20, {9, 10}},  {21, {0, 1}},  {22, {3, 4}},
                                                 {23, {5}},      {24, {7, 8}},  {25, {13, 6}},
                                                 {29, {17, 16}}, {30, {19, 18}}};
        for (const auto& [quantity, rows] : shown) {
            SCOPED_TRACE(quantity);
            SetValue(ls.Tags.at(2), Variant(quantity));
            // Gathers the visible rows from both lists and compares the whole set, so a row left
            // over from the previous quantity fails just as a missing one does.
            std::set<int> visible;
            for (const int index : kLimitRows) {
                if (Row(*page, index)->Visible()) visible.insert(index);
            }
            for (const int index : kHysteresisRows) {
                if (Row(*page, index)->Visible()) visible.insert(index);
            }
            EXPECT_EQ(visible, rows);
        }
        // Labels come from the elements.
        EXPECT_NE(Row(*page, 13)->LabelText(), "RANGE A CONC1");
        EXPECT_NE(Row(*page, 7)->LabelText(), "LIMIT VALUE VEL");
    }
}

// The sign shows for every quantity whose rows have a hysteresis and hides for temperature;
// what names no row leaves it as it was.
TEST_F(InputPagesTest, LimitSwitchSignFollowsTheQuantitiesWithAHysteresis) {
    // Row 2 of the page holds the quantity; its element drives the sign in all the cases below.
    const std::string quantity = LimitSwitches()[0].Tags.at(2);
    struct Case {
        const char* name;
        std::vector<Variant> values;  // set one after the other, the page open
        bool visible;
    };
    // The last value decides unless it names no row. The values 23 then 31 end hidden, because 31
    // keeps what 23 set, while 21 then 19 end shown. The pairs starting with 23 begin from a
    // hidden sign, so a sign that shows afterwards was really switched on.
    const std::vector<Case> cases{
        {"concentration 1 at opening keeps the form's sign", {}, true},
        {"temperature hides", {Variant(23)}, false},
        {"concentration 1 after temperature shows", {Variant(23), Variant(25)}, true},
        {"concentration 2 after temperature shows", {Variant(23), Variant(26)}, true},
        {"flow of concentration 1 after temperature shows", {Variant(23), Variant(27)}, true},
        {"diagnosis 3 after temperature shows", {Variant(23), Variant(30)}, true},
        {"density after temperature shows", {Variant(23), Variant(24)}, true},
        {"an unknown code keeps it hidden", {Variant(23), Variant(31)}, false},
        {"an unknown code keeps it shown", {Variant(21), Variant(19)}, true},
        {"empty keeps it hidden", {Variant(23), Variant()}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the quantity back before the page opens. The previous case may have left it at 23
        // or empty, and each case is described as starting from concentration 1.
        SetValue(quantity, Variant(25));
        const auto page = OpenPage("limit_switch_a", "sign-" + std::to_string(++n));
        ASSERT_NE(page, nullptr);
        for (const Variant& value : c.values) SetValue(quantity, value);
        EXPECT_EQ(page->Item("DblValBinder", 0)->Visible(), c.visible);
    }

    // A notice of any element re-evaluates the sign.
    const auto page = OpenPage("limit_switch_a", "sign-any");
    ASSERT_NE(page, nullptr);
    SetValue(quantity, Variant(21));
    // Written straight to the element and not through SetValue. The sign stays visible although
    // the quantity is now 23, so this way of writing does not make the page look again.
    Params().Item(quantity)->IPrivateDataElement_SetTransientValue(Variant(23));
    EXPECT_TRUE(page->Item("DblValBinder", 0)->Visible());
    // This changes an unrelated parameter. The sign now hides, because the page evaluates the
    // stored quantity of 23 on the notice for another element.
    SetValue("p14021_32_hart_op_mode/p14021_32_hart_op_mode", Variant(0));
    EXPECT_FALSE(page->Item("DblValBinder", 0)->Visible());
}

TEST_F(InputPagesTest, LimitSwitchSetUpAlignsFiveInitialUnitsWithNoticesInOrder) {
    for (const LimitSwitch& ls : LimitSwitches()) {
        SCOPED_TRACE(ls.Page);
        // The sequence of this list is part of the expectation: the notices have to arrive for
        // rows 6, 14, 16, 18 and 20 in that order.
        const std::vector<std::string> aligned{ls.Tags.at(6), ls.Tags.at(14), ls.Tags.at(16),
                                               ls.Tags.at(18), ls.Tags.at(20)};
        // Registered before the page opens, since the notices under test are sent while it is
        // being set up.
        const auto recorder = RecordNotices();
        // Remembered to show that the notices leave the data status alone, although they are the
        // same kind a real change would send.
        const int32_t status = DataStatus();
        const auto page = OpenPage(ls.Page, std::string("units-") + ls.Page);
        ASSERT_NE(page, nullptr);
        // Sent even where every initial unit already equals its unit; no value changed.
        EXPECT_EQ(recorder->Among(aligned), aligned);
        EXPECT_EQ(DataStatus(), status);
        // Frees the name for the next page of the loop and keeps the second opening below out of
        // the record.
        Ctx().GUIManager()->RemoveGUI("recorder");

        // A unit other than the initial one (degC against degF): the next opening takes it as
        // the initial unit.
        const auto element = Element(ls.Tags.at(16));
        // Makes the two units differ on purpose. Without that, the comparison after the next
        // opening could hold without the page having done anything.
        element->nUnit = 32;
        element->nInitUnit = 33;
        // A second opening under its own id, since the alignment is done when a page is set up.
        const auto again = OpenPage(ls.Page, std::string("units-again-") + ls.Page);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(element->nInitUnit, element->nUnit);
    }
}

// --- Counter pages ----------------------------------------------------------------------------

struct CounterCase {
    // Holds the expectations for one page as tags. Those with a part after the slash name a single
    // element; Reset ends in the slash and names a whole command record.
    const char* Page;
    std::string Function;
    std::string Measurement;
    std::string SetValueVolume;
    std::string SetValueMass;
    std::string Reset;
    std::string SetCommandVolume;  // the value members of the set commands
    std::string SetCommandMass;
};

// The pages "counter__1" and "counter_1" share their function and measurement tags but differ in
// set values and commands. The last entry, counter_3, is also used by the sign and command tests,
// which address it as index 3.
const std::vector<CounterCase>& CounterPages() {
    static const std::vector<CounterCase> pages{
        {"counter__1", "p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung",
         "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",
         "s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen",
         "s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse",
         "p6402_28_Zaehler_B/", "p6402_28_Set_Zaehler_B_volume/p6402_28_Set_Zaehler_B_volume",
         "p6402_28_Set_Zaehler_B_mass/p6402_28_Set_Zaehler_B_mass"},
        {"counter_1", "p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung",
         "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",
         "s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen",
         "s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse",
         "p10242_28_Zaehler_C/", "p10242_28_Set_Zaehler_C_volume/p10242_28_Set_Zaehler_C_volume",
         "p10242_28_Set_Zaehler_C_mass/p10242_28_Set_Zaehler_C_mass"},
        {"counter_2", "p39027_32_zaehler_d_steuerung/p39027_32_zaehler_d_steuerung",
         "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d",
         "s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen",
         "s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse",
         "p10498_28_Zaehler_D/", "p10498_28_Set_Zaehler_D_volume/p10498_28_Set_Zaehler_D_volume",
         "p10498_28_Set_Zaehler_D_mass/p10498_28_Set_Zaehler_D_mass"},
        {"counter_3", "p38202_32_zaehler_a_steuerung/p38202_32_zaehler_a_steuerung",
         "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a",
         "s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen",
         "s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse",
         "p6146_28_Zaehler_A/", "p6146_28_Set_Zaehler_A_volume/p6146_28_Set_Zaehler_A_volume",
         "p6146_28_Set_Zaehler_A_mass/p6146_28_Set_Zaehler_A_mass"},
    };
    return pages;
}

// Tells the two pages that share function and measurement tags apart: the row test sets 1 for
// "counter__1" and 2 for the other pages.
constexpr const char* kCounter1Selection =
    "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";

TEST_F(InputPagesTest, CounterPagesPairVolumeAndMassRowsAndAnnounceTheirSetValues) {
    // These are the rows that show for measurement 22 further down. Their lines are checked after
    // a resize, independent of whether they are visible at that moment.
    const std::map<int, int> pairTops{{5, 1080}, {6, 1080}, {14, 3240}, {4, 1800}, {11, 3600}};
    for (const CounterCase& c : CounterPages()) {
        SCOPED_TRACE(c.Page);
        // The set commands' values as the rules would copy them: the notices change nothing.
        const std::vector<std::string> commandValues{c.SetCommandVolume, c.SetCommandMass};
        // Done before the status is read and the recorder registered, so neither the status
        // comparison nor the list of notices sees these writes.
        Params()
            .Item(commandValues[0])
            ->IPrivateDataElement_SetTransientValue(Value(c.SetValueVolume));
        Params()
            .Item(commandValues[1])
            ->IPrivateDataElement_SetTransientValue(Value(c.SetValueMass));
        const auto recorder = RecordNotices();
        // Read after the command values were prepared and before the page opens, so a difference
        // later on can only come from the opening.
        const int32_t status = DataStatus();
        const auto page = OpenPage(c.Page, std::string("cnt-") + c.Page);
        ASSERT_NE(page, nullptr);
        // The two set values, volume first, also while neither shows; no value changed.
        const std::vector<std::string> setValues{c.SetValueVolume, c.SetValueMass};
        EXPECT_EQ(recorder->Among(setValues), setValues);
        EXPECT_EQ(DataStatus(), status);
        // The name has to be free again before the next page of the loop registers its own
        // recorder.
        Ctx().GUIManager()->RemoveGUI("recorder");

        EXPECT_EQ(page->ParamSite()->LinkCount(), 16u);
        EXPECT_EQ(Row(*page, 7)->ParameterTag(), c.Reset);
        EXPECT_EQ(Blocks(*page), Chain(ui::oabim_Sensor_N, ui::oabim_Calib_N, ui::oabim_Sum_H));
        page->SetWidth(6000);
        page->RaiseEvent("Resize");
        for (const auto& [index, top] : pairTops) EXPECT_EQ(Row(*page, index)->Top(), top) << index;
        EXPECT_EQ(page->Item("DblValBinder", 0)->Top(), 1080);

        // The quantity picks the volume or the mass row of each pair.
        SetValue(kCounter1Selection, Variant(std::string(c.Page) == "counter__1" ? 1 : 2));
        SetValue(c.Function, Variant(1));
        // Looks the row up again at each call, so the answer reflects the page after the latest
        // change of value.
        const auto shows = [&](int index) { return Row(*page, index)->Visible(); };
        // With 21 the five volume rows show and the five mass rows are hidden; with 22 it is the
        // reverse. Checking both groups each time catches a pair that shows both rows or none.
        SetValue(c.Measurement, Variant(21));
        for (const int index : {9, 10, 25, 0, 8}) EXPECT_TRUE(shows(index)) << index;
        for (const int index : {5, 6, 4, 14, 11}) EXPECT_FALSE(shows(index)) << index;
        SetValue(c.Measurement, Variant(22));
        for (const int index : {9, 10, 25, 0, 8}) EXPECT_FALSE(shows(index)) << index;
        for (const int index : {5, 6, 4, 14, 11}) EXPECT_TRUE(shows(index)) << index;
        EXPECT_NE(Row(*page, 13)->LabelText(), "START COUNTER");
    }
}

TEST_F(InputPagesTest, CounterSignFollowsTheCounterFunction) {
    const std::string function = CounterPages()[3].Function;
    struct Case {
        std::vector<int> values;
        bool visible;
    };
    // The page opens with function 1 and shows the sign. The value 0 hides it and 2 shows it
    // again, while 7 leaves it as it was: after 3 it stays visible, after 0 it stays hidden.
    const std::vector<Case> cases{
        {{}, true}, {{0}, false}, {{0, 2}, true}, {{3, 7}, true}, {{0, 7}, false}};
    int n = 0;
    for (const Case& c : cases) {
        // The case number is raised here, once per pass, and the invoke id below uses the same
        // number.
        SCOPED_TRACE(++n);
        // Returns the function to 1 before the page opens, because the previous case may have
        // ended on another value.
        SetValue(function, Variant(1));
        const auto page = OpenPage("counter_3", "cnt-sign-" + std::to_string(n));
        ASSERT_NE(page, nullptr);
        for (const int value : c.values) SetValue(function, Variant(value));
        EXPECT_EQ(page->Item("DblValBinder", 0)->Visible(), c.visible);
    }
}

// The command rows ask first and act on the converter's counter; No sends nothing.
TEST_F(InputPagesTest, CounterCommandsResetSetStopAndStartTheConvertersCounter) {
    // The simulated converter has to run before the connection is made, and the commands below
    // need that connection.
    StartDevice();
    ASSERT_TRUE(Connect());
    const CounterCase& a = CounterPages()[3];
    // Function and measurement are set before the page opens, so it starts with the volume rows,
    // among them the set command in row 0 and the set value in row 8.
    SetValue(a.Function, Variant(1));
    SetValue(a.Measurement, Variant(21));
    const auto page = OpenPage("counter_3", "cnt-commands");
    ASSERT_NE(page, nullptr);
    // Clicks a command row and sees it through to the end. The answer has to be queued before the
    // click, because the question is asked while the click is handled.
    const auto run = [&](int index, int answer) {
        const size_t boxes = host->MsgBoxes().size();
        host->QueueMsgBoxAnswer(answer);
        const auto row = Row(*page, index);
        row->Click();
        // The row is locked while its command is under way, so its release marks the end. With the
        // answer No there is nothing to wait for.
        RunUntil([&] { return !row->Locked(); });
        loop.DoEvents();
        // Exactly one more box than before: the question itself, and no error message after it.
        EXPECT_EQ(host->MsgBoxes().size(), boxes + 1);
        EXPECT_EQ(host->MsgBoxes().back().prompt, "Execute \"" + row->LabelText() + "\" now?");
    };
    const device::Counters::CounterId counter = device::Counters::A;
    // The rate of 0.0 keeps the counter still, so the value after a refused command can be
    // compared exactly with 1234.5.
    device->SetCounter(counter, 1234.5, 0.0);

    // No: nothing reaches the converter.
    const size_t before = device->Requests().size();
    run(7, platform::vbNo);
    EXPECT_EQ(device->Requests().size(), before);
    EXPECT_DOUBLE_EQ(device->CounterValue(counter), 1234.5);

    run(7, platform::vbYes);
    EXPECT_DOUBLE_EQ(device->CounterValue(counter), 0.0);

    // The set command carries the set value the page shows.
    const auto setValue = Row(*page, 8);
    ASSERT_TRUE(setValue->StartEdit());
    ASSERT_TRUE(setValue->Type(Variant(250.0)));
    // The edit is finished before the set command is clicked, so the command finds 250.0 as the
    // page's value.
    setValue->EndEdit(true);
    run(0, platform::vbYes);
    EXPECT_DOUBLE_EQ(device->CounterValue(counter), 250.0);

    // Stop freezes the counter, start lets it run on from there.
    device->SetCounter(counter, 100.0, 2.0);
    run(12, platform::vbYes);
    EXPECT_FALSE(device->CounterRunning(counter));
    const double stopped = device->CounterValue(counter);
    // Not an exact comparison: the counter runs at 2.0 while the stop command is on its way, so it
    // may have moved on from 100.0.
    EXPECT_GE(stopped, 100.0);
    loop.AdvanceTime(10000);
    EXPECT_DOUBLE_EQ(device->CounterValue(counter), stopped);
    run(13, platform::vbYes);
    EXPECT_TRUE(device->CounterRunning(counter));
    // Read again after the start, because the counter may already have advanced while the command
    // was completed.
    const double started = device->CounterValue(counter);
    loop.AdvanceTime(10000);
    // At a rate of 2.0 per second, 10000 milliseconds of loop time add 2.0 * 10 = 20.0.
    EXPECT_DOUBLE_EQ(device->CounterValue(counter), started + 20.0);
    // Only the command records were written.
    EXPECT_EQ(WrittenObjects(before),
              (std::vector<ObjectKey>{{6146, 29}, {6146, 29}, {6195, 29}, {6194, 29}}));
}

// --- Transfers --------------------------------------------------------------------------------

// A page read or write gathers exactly the records of its rows; command rows take no part.
TEST_F(InputPagesTest, PageTransfersGatherTheRecordsOfTheirRowsWithoutCommands) {
    StartDevice();
    ASSERT_TRUE(Connect());
    // The list mixes pages with command rows, such as the counters, with pages without them, and
    // includes limit_switch_b, where several rows share a record.
    for (const char* name : {"limit_switch_b", "control_input_a", "counter_1", "counter_3",
                             "io_HART", "Operation_Mode", "Conc_Selector", "RS485Modbus"}) {
        SCOPED_TRACE(name);
        const auto page = OpenPage(name, std::string("transfer-") + name);
        ASSERT_NE(page, nullptr);
        // Derived from the rows of the open page and the headers of their records, so a row added
        // to a page needs no change here.
        std::vector<ObjectKey> expected = TransferableRecords(*page);
        // TransferPage returns its objects sorted, so the expectation has to be sorted as well.
        std::sort(expected.begin(), expected.end());
        // Without this guard, two empty lists would compare equal and a page that transfers
        // nothing would pass.
        ASSERT_FALSE(expected.empty());
        // Writing and reading have to ask for the same objects. The two runs are told apart by the
        // direction bit that WrittenObjects checks.
        EXPECT_EQ(TransferPage(*page, true), expected);
        EXPECT_EQ(TransferPage(*page, false), expected);
    }
}

// --- Control inputs, operation mode, concentration selector -------------------------------------

TEST_F(InputPagesTest, SingleLineDiagramPagesKeepTheirRowsAndHighlightTheirBlock) {
    using namespace ui;
    struct Case {
        const char* page;
        std::map<int, std::string> rows;  // index, tag
        std::vector<int32_t> blocks;
        int width;
        int bandTop;  // Shape(1) at the design width
    };
    // The widths differ from page to page, and the checks on panel and diagram derive their
    // numbers from them. The band starts at 6570 on three pages and at 7410 on Operation_Mode.
    const std::vector<Case> cases{
        {"control_input_a",
         {{2, "p43230_32_ctrl_a_auswahl/p43230_32_ctrl_a_auswahl"},
          {12, "p38851_32_steuereingang_a_modus/p38851_32_steuereingang_a_modus"}},
         Chain(oabim_Sensor_N, oabim_Calib_N, oabim_Digital_Status_Out_a_H),
         9870,
         6570},
        {"control_input_b",
         {{2, "p43200_32_ctrl_b_auswahl/p43200_32_ctrl_b_auswahl"},
          {12, "p38861_32_steuereingang_b_modus/p38861_32_steuereingang_b_modus"}},
         Chain(oabim_Sensor_N, oabim_Calib_N, oabim_Digital_Status_Out_b_H),
         9900,
         6570},
        {"Operation_Mode",
         {{5, "p53149_32_uc_system_state/p53149_32_uc_system_state"}},
         Chain(oabim_Sensor_H, oabim_Calib_N, oabim_Current_Out_A_N),
         9840,
         7410},
        {"Conc_Selector",
         {{0, "p53449_32_uc_concentration_coef_selector/p53449_32_uc_concentration_coef_selector"}},
         Chain(oabim_Sensor_N, oabim_Calib_H, oabim_Digital_Status_Out_A_N),
         9945,
         6570},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // With 0 as the width the page keeps the one it was designed with, which the next check
        // confirms.
        const auto page = OpenPage(c.page, std::string("single-") + c.page, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Width(), c.width);
        EXPECT_EQ(page->ParamSite()->LinkCount(), c.rows.size());
        for (const auto& [index, tag] : c.rows) {
            const auto row = Row(*page, index);
            EXPECT_EQ(row->ParameterTag(), tag);
            // Row 12 appears on the two control input pages, where it stands on the second line.
            // The first row of each page is at 360, whatever its number.
            EXPECT_EQ(row->Top(), index == 12 ? 720 : 360);
            // The element's own format replaces the design format.
            EXPECT_EQ(row->ValueFormat(), Element(tag)->ValueFormat());
        }
        EXPECT_EQ(Blocks(*page), c.blocks);
        const auto band = page->Item("Shape", 1);
        EXPECT_EQ(band->Top(), c.bandTop);
        // For control_input_a the band is 9870 + 10 = 9880 wide, and the diagram inside it 9880 -
        // 300 = 9580.
        EXPECT_EQ(band->Width(), c.width + 10);
        EXPECT_EQ(page->OrientationArea()->Left(), 150);
        EXPECT_EQ(page->OrientationArea()->Top(), c.bandTop + 150);
        EXPECT_EQ(page->OrientationArea()->Width(), c.width + 10 - 300);
        // The height is taken from the diagram itself, so the margin of 150 above and below holds
        // whatever height the diagram has.
        EXPECT_EQ(band->Height(), page->OrientationArea()->Height() + 300);

        // Locking locks the rows and the bar.
        page->IPrivateGUI_LockStateChanged(true);
        for (const auto& [index, tag] : c.rows) EXPECT_FALSE(Row(*page, index)->Enabled());
        EXPECT_FALSE(page->ReadWriteBar()->Enabled());
        // The lock is taken back and checked again, to show that it is not a one-way change and
        // that rows and bar both recover.
        page->IPrivateGUI_LockStateChanged(false);
        for (const auto& [index, tag] : c.rows) EXPECT_TRUE(Row(*page, index)->Enabled());
        EXPECT_TRUE(page->ReadWriteBar()->Enabled());
    }
}

// --- HART dynamic variables ---------------------------------------------------------------------

TEST_F(InputPagesTest, HartVariablesStandOnFourLinesWithTheTerminalRowsLocked) {
    const auto page = OpenPage("io_HART", "io-hart", 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ParamSite()->LinkCount(), 13u);
    // Row number to line. All 13 rows share four lines, with two, three, four and four rows on
    // them; rows on the same line also have the same Left, so they are alternatives lying on top
    // of each other.
    const std::map<int, int> tops{{4, 360},  {12, 360}, {0, 720},  {1, 720},   {2, 720},
                                  {3, 1080}, {5, 1080}, {6, 1080}, {10, 1080}, {7, 1440},
                                  {8, 1440}, {9, 1440}, {11, 1440}};
    for (const auto& [index, top] : tops) {
        EXPECT_EQ(Row(*page, index)->Top(), top) << index;
        EXPECT_EQ(Row(*page, index)->Left(), 360) << index;
    }
    EXPECT_EQ(page->Item("Shape", 0)->Top(), 0);
    // Terminal rows stay locked, free rows follow the user level.
    for (const int index : {4, 12, 2, 6, 10, 9, 11}) EXPECT_TRUE(Row(*page, index)->Locked());
    // Together with the seven locked rows above, these six account for all 13 rows of the page.
    for (const int index : {0, 1, 3, 5, 7, 8}) EXPECT_FALSE(Row(*page, index)->Locked());
    EXPECT_NE(Row(*page, 9)->LabelText(), "4V_CURR_A");

    // HART on current output A: the TV and 4V lines show their "_display_io" rows.
    SetValue("p43333_32_communication_select/p43333_32_communication_select", Variant(1));
    SetValue("p14021_32_hart_op_mode/p14021_32_hart_op_mode", Variant(1));
    // Row 5 is the one of four that shows on the line at 1080, and row 8 the one of four at 1440.
    // The loop below expects the other six on those lines to be hidden.
    EXPECT_TRUE(Row(*page, 5)->Visible());
    EXPECT_TRUE(Row(*page, 8)->Visible());
    for (const int index : {3, 6, 10, 7, 9, 11})
        EXPECT_FALSE(Row(*page, index)->Visible()) << index;
}

// --- RS485 Modbus -------------------------------------------------------------------------------

TEST_F(InputPagesTest, Rs485BaudRateClickWarnsOnlyInHartOperationModeOne) {
    const auto page = OpenPage("RS485Modbus", "rs485", 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ParamSite()->LinkCount(), 5u);
    // This page has no diagram, unlike the ones before, so there are no blocks or panels to
    // compare.
    EXPECT_EQ(page->OrientationArea(), nullptr);
    for (const auto& [index, top] :
         std::map<int, int>{{12, 360}, {1, 720}, {0, 1080}, {2, 1440}, {3, 1800}}) {
        EXPECT_EQ(Row(*page, index)->Top(), top) << index;
    }
    // The bar is hidden but still present: the transfer test reads and writes this page through it
    // and waits for its signal.
    EXPECT_FALSE(page->ReadWriteBar()->Visible());

    const std::string mode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";
    struct Case {
        const char* name;
        Variant mode;
        int row;
        int clicks;
        size_t warnings;
    };
    // A warning needs both the baud rate row, number 1, and mode 1. Two clicks give two warnings,
    // so the page does not remember having warned. The remaining cases change the row or the mode
    // and expect none.
    const std::vector<Case> cases{
        {"baud rate in mode 1", Variant(1), 1, 1, 1},
        {"twice, twice", Variant(1), 1, 2, 2},
        {"slave address in mode 1", Variant(1), 12, 1, 0},
        {"parity in mode 1", Variant(1), 0, 1, 0},
        {"transmission delay in mode 1", Variant(1), 3, 1, 0},
        {"baud rate in mode 0", Variant(0), 1, 1, 0},
        {"baud rate in mode 2", Variant(2), 1, 1, 0},
        {"baud rate, mode empty", Variant(), 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is written anew in each case, so no case depends on what the one before it left
        // behind.
        Params().Item(mode)->IPrivateDataElement_SetTransientValue(c.mode);
        const size_t before = host->MsgBoxes().size();
        for (int i = 0; i < c.clicks; ++i) Row(*page, c.row)->Click();
        // Counts the boxes added by this case alone. It is an ASSERT because the checks below read
        // the last box, which has to exist.
        ASSERT_EQ(host->MsgBoxes().size() - before, c.warnings);
        if (c.warnings > 0) {
            // The button value 0 is a box with OK alone: the message informs and offers no choice.
            EXPECT_EQ(host->MsgBoxes().back().buttons, 0);
            EXPECT_EQ(host->MsgBoxes().back().prompt, "The HART communication will be cancelled.");
        }
    }
    // A change of the shown value alone warns nothing.
    Params().Item(mode)->IPrivateDataElement_SetTransientValue(Variant(1));
    const size_t before = host->MsgBoxes().size();
    Row(*page, 1)->RaiseEvent("Change");
    EXPECT_EQ(host->MsgBoxes().size(), before);
    // A new baud rate chosen as the terminal chooses it warns once, after it was stored.
    const auto baudRate = Row(*page, 1);
    // Picks a rate other than the current one, so that the edit is a real change whatever the
    // model starts with.
    const std::string key = platform::CStr(baudRate->Value()) == "9600" ? "38400" : "9600";
    EXPECT_EQ(frame::EditRow(dtm->DTMContext(), *baudRate, key), "");
    EXPECT_EQ(platform::CStr(
                  Params().Item(baudRate->ParameterTag())->IPrivateDataElement_TransientValue()),
              key);
    // Compared with the count taken before the Change event, so the event added nothing and the
    // edit exactly one.
    EXPECT_EQ(host->MsgBoxes().size(), before + 1);
}

// --- Every node of these pages in the tree ------------------------------------------------------

TEST_F(InputPagesTest, EveryTreeNodeOfThesePagesOpensForThreeOrderCodes) {
    // Control names without the project prefix. The set selects the nodes and is also the list
    // that must be found in the tree file.
    const std::set<std::string> ours{
        "limit_switch_a",  "limit_switch_b", "limit_switch_c", "limit_switch_d", "control_input_a",
        "control_input_b", "counter__1",     "counter_1",      "counter_2",      "counter_3",
        "io_HART",         "Operation_Mode", "Conc_Selector",  "RS485Modbus"};
    // Opened in binary mode so that the parser receives the bytes of the file unchanged.
    std::ifstream in(platform::ComponentPath("\\XMLData\\NavTree.xml"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml(text.str()));
    std::vector<std::pair<std::string, std::string>> nodes;  // key, control name
    const std::string prefix = std::string(ui::kProjectName) + ".";
    for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
        const std::string ctl = node.GetAttribute("ctl").value_or("");
        // A node without a control gives an empty string and is skipped here, before substr takes
        // the part behind the prefix.
        if (!ctl.starts_with(prefix)) continue;
        const std::string name = ctl.substr(prefix.size());
        if (ours.contains(name)) nodes.emplace_back(node.GetAttribute("key").value_or(""), name);
    }
    std::set<std::string> found;
    for (const auto& node : nodes) found.insert(node.second);
    // Nodes opening the same page merge in the set, so equality means that each of the 14 pages
    // has at least one node.
    EXPECT_EQ(found, ours);

    // Runs on across the three order codes, so an id such as "tree.1$" is used once in the test.
    int n = 0;
    for (const char* code : {"QH52011100", "QH52011D10", "QH520154C8"}) {
        SCOPED_TRACE(code);
        MapOrderCode(code);
        // The nodes come from the tree file and their visibility is not asked for. Each page
        // therefore has to open under every one of the three codes, even where a configuration
        // would hide its node.
        for (const auto& [key, name] : nodes) {
            SCOPED_TRACE(key);
            const auto page = OpenPage(name, "tree." + std::to_string(++n) + "$");
            ASSERT_NE(page, nullptr);
            EXPECT_NE(widgets::DumpControlTree(*page).find(name), std::string::npos);
            EXPECT_NE(ui::ControlPicture(*page).find("<svg"), std::string::npos);
            // Each page has to agree to its release before the loop opens the next one.
            EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
        }
    }
}

}  // namespace
}  // namespace ui_pages_test
