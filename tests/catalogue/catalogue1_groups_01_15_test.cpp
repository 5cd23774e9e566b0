// The first fifteen catalogue groups applied to a fresh parameter container: element and record
// counts, the layout and addressing of every record, sample rows of every group, the unit
// elements with their links, and the input checks that the catalogue's ranges decide.

#include "catalogue/catalogue1_groups_01_15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_walker.h"
#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace {

using datamodel::clsDataElement;
using datamodel::DataElementRef;
using platform::Variant;

// A trailing slash marks a record, as in "WARMSTART/"; the paths of its header and members
// continue from that slash.
bool IsRecordPath(const std::string& name) {
    return name.ends_with("/");
}

// Builds the complete container anew for each test: a new context, the rows of the four builders
// applied in group order, then a snapshot in All. The tests read positions and neighbours from All
// and look up single paths through El, so both views show the same elements.
class Catalogue1Groups01To15Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order of the builders is part of what is tested: group boundaries, the first and
        // last element and the order of the unit elements depend on it.
        for (auto rows :
             {catalogue::Catalogue1Groups01To07(), catalogue::Catalogue1Group08Units(),
              catalogue::Catalogue1Groups09To11(), catalogue::Catalogue1Groups12To15()}) {
            catalogue::ApplyCatalogueRows(Params(), rows);
        }
        for (const auto& element : Params().Snapshot()) {
            auto e = datamodel::AsDataElement(element);
            // A fatal failure in SetUp makes the framework skip the test body, so no test runs on
            // a partly filled All.
            ASSERT_NE(e, nullptr);
            All.push_back(e);
        }
    }

    framework::Parameters& Params() { return *Context->Parameters(); }

    // Records a failure naming the path but still returns the null reference, so callers assert on
    // the result before they use it.
    DataElementRef El(const std::string& path) {
        auto e = datamodel::AsDataElement(Params().Find(path));
        EXPECT_NE(e, nullptr) << path;
        return e;
    }

    // Position of an element in the container, or -1.
    int IndexOf(const std::string& path) const {
        // A linear scan for an exact name. The cast to int keeps -1 free as the result for a
        // missing path.
        for (size_t i = 0; i < All.size(); ++i) {
            if (All[i]->Name == path) return static_cast<int>(i);
        }
        return -1;
    }

    // Both the name and the byte-array type are required, so a member that merely ended in
    // "/header" with another type would be counted as an ordinary element.
    bool IsHeader(const clsDataElement& e) const {
        return e.Name.ends_with("/header") && e.ValueType == datamodel::dvtByteArray;
    }

    // Keeps container order, which the unit test compares row by row with its table.
    std::vector<DataElementRef> UnitElements() const {
        std::vector<DataElementRef> units;
        for (const auto& e : All) {
            if (e->IsUnit()) units.push_back(e);
        }
        return units;
    }

    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
    std::vector<DataElementRef> All;  // container order
};

// Sorts the elements into headers, three kinds of records and the rest. The totals fit together:
// 114 + 20 + 6 gives 140 records, each with one header, and 2 * 140 + 213 gives the 493 elements.
TEST_F(Catalogue1Groups01To15Test, CreatesTheElementAndRecordCountsOfTheFirstFifteenGroups) {
    EXPECT_EQ(All.size(), 493u);

    int byRecord = 0, readOnlyRecords = 0, writeRecords = 0, cmd129Records = 0, others = 0;
    for (const auto& e : All) {
        // Headers are left out of the tallies; the record test checks that each record has one.
        if (IsHeader(*e)) continue;
        if (!IsRecordPath(e->Name)) {
            // Local elements and record members alike: 37 names without a slash and 176 members
            // make up the 213.
            ++others;
        } else if (e->HARTParamReadCommand == 129) {
            // The read command decides before the mode does; records of this kind have mode 4 and
            // would otherwise land in the last branch.
            ++cmd129Records;
        } else if (e->ElementMode == 0x14) {
            ++writeRecords;
        } else {
            ++byRecord;
            // Read-only records are a subset of byRecord, not a fourth kind, so 42 of the 114 are
            // counted twice here on purpose.
            if (e->ElementMode == 1) ++readOnlyRecords;
        }
    }
    EXPECT_EQ(byRecord, 114);
    EXPECT_EQ(writeRecords, 20);
    EXPECT_EQ(cmd129Records, 6);
    EXPECT_EQ(others, 213);
    // 8 order-code and hardware records, 33 measured values, the concentration enable.
    EXPECT_EQ(readOnlyRecords, 42);
}

// Cuts the container at the first element of each group and counts what lies between two cuts. An
// element that is lost, added or moved to a neighbouring group therefore shows up under the number
// of its group, which the totals of the previous test cannot tell.
TEST_F(Catalogue1Groups01To15Test, EachGroupStartsWhereThePreviousEndsWithItsCounts) {
    struct Group {
        int number;
        const char* first;
        int records;
        int others;
    };
    // Each row names the first element of a group, then its records and its other elements without
    // headers. The columns add up to the totals of the count test: 140 records and 213 others.
    const Group groups[] = {
        {1, "AUTOSCALE_Y1", 0, 4},
        {2, "simulation_current_a", 0, 24},
        {3, "backup_function", 3, 4},
        {4, "Zero_Calib_Mode", 0, 3},
        {5, "TC_C_Number_Detected_For_Downl_Req/", 2, 2},
        {6, "p39100_32_hardware_platform/", 10, 10},
        {7, "p14021_32_hart_op_mode/", 4, 5},
        {8, "UNIT_SELECTION_GRAPHIC_PAGE", 7, 12},
        {9, "TC_operating_hour/", 33, 33},
        {10, "WARMSTART/", 6, 1},
        {11, "p1659_16_test_mass_flow/", 17, 17},
        {12, "p14336_32_auswahlindex_sprache/", 6, 6},
        {13, "s42408_32_messbereich_a_durchflussgeschwin/", 13, 33},
        {14, "p53449_32_uc_concentration_coef_selector/", 29, 29},
        {15, "s42416_32_messbereich_c_durchflussgeschwin/", 10, 30},
    };
    for (size_t g = 0; g < std::size(groups); ++g) {
        SCOPED_TRACE(groups[g].number);
        const int begin = IndexOf(groups[g].first);
        // A group ends where the next one starts, and the last one at the end of the container.
        // For group 1 that is everything from "AUTOSCALE_Y1" up to, but not including,
        // "simulation_current_a".
        const int end =
            g + 1 < std::size(groups) ? IndexOf(groups[g + 1].first) : static_cast<int>(All.size());
        ASSERT_GE(begin, 0);
        // Catches groups in the wrong order as well as a missing start of the next group, for
        // which IndexOf gives -1.
        ASSERT_GT(end, begin);
        int records = 0, others = 0;
        for (int i = begin; i < end; ++i) {
            if (IsHeader(*All[i])) continue;
            IsRecordPath(All[i]->Name) ? ++records : ++others;
        }
        EXPECT_EQ(records, groups[g].records);
        EXPECT_EQ(others, groups[g].others);
    }
    // Pins both ends: nothing may stand before group 1, which the loop would not notice, and group
    // 15 has to finish with this member.
    EXPECT_EQ(All.front()->Name, "AUTOSCALE_Y1");
    EXPECT_EQ(All.back()->Name, "s4533_32_range_c_diag_2/p4393_32_unit_diag_2");
}

// Every record: header right behind it with object number, sub-number and code; members right
// behind the header at the positions of the record's family.
TEST_F(Catalogue1Groups01To15Test, RecordsCarryTheirHeaderAndAddressTheirMembers) {
    // Takes the object number and the kind out of a record path. For
    // "p39100_32_hardware_platform/" the second group is 39100 and the third is 32; names such as
    // "TC_density/" do not match.
    const std::regex numbered("^([ps])(\\d+)_(\\d+)_.*/$");
    // These members accept writes although the mode of their record is 1, so the writable rule
    // further down names them explicitly.
    const std::set<std::string> writableInReadOnlyRecord = {
        "p43333_32_communication_select/p43333_32_communication_select",
        "p4354_32_concentration_enable/p4354_32_concentration_enable"};
    for (size_t i = 0; i < All.size(); ++i) {
        const clsDataElement& record = *All[i];
        if (!IsRecordPath(record.Name)) continue;
        SCOPED_TRACE(record.Name);
        // Guards the access to the element behind the record; a record at the very end would have
        // no header.
        ASSERT_LT(i + 1, All.size());
        const clsDataElement& header = *All[i + 1];
        ASSERT_EQ(header.Name, record.Name + "header");
        // The type is asserted before BytesRef is used, and the size before the bytes are indexed.
        ASSERT_TRUE(header.InitialValue.IsByteArray());
        const std::vector<uint8_t>& bytes = header.InitialValue.BytesRef().Items;
        ASSERT_EQ(bytes.size(), 5u);
        EXPECT_EQ(bytes[4], 0);

        std::vector<const clsDataElement*> members;
        // Collects the unbroken run of elements behind the header that carry the record's path. As
        // the path ends in a slash, "TC_C_Number_Detected/" does not pick up
        // "TC_C_Number_Detected_For_Downl_Req/". A member placed elsewhere would be missing from
        // the run and fail the size checks.
        for (size_t j = i + 2; j < All.size() && All[j]->Name.starts_with(record.Name); ++j) {
            members.push_back(All[j].get());
        }

        // Handled first because these records follow another header layout: 128 and two zeros
        // instead of an object number, and a code in byte 3 that
        // SystemCommandHeadersCarryTheirCodes checks. Of the six, INFO_TEXT/ is the one with a
        // member.
        if (record.HARTParamReadCommand == 129) {  // system command
            EXPECT_EQ(record.ElementMode, 4);
            EXPECT_EQ(bytes[0], 128);
            EXPECT_EQ(bytes[1], 0);
            EXPECT_EQ(bytes[2], 0);
            EXPECT_EQ(members.size(), record.Name == "INFO_TEXT/" ? 1u : 0u);
            continue;
        }

        std::smatch m;
        if (std::regex_match(record.Name.str(), m, numbered)) {
            const int number = std::stoi(m[2]);
            const int kind = std::stoi(m[3]);
            // The number is stored high byte first: 39100 is 152 * 256 + 188, so the header starts
            // with 152 and 188.
            EXPECT_EQ(bytes[0] * 256 + bytes[1], number);
            // The sub-number is one above the kind in the name, 33 for kind 32 and 17 for kind 16.
            // p1661 says 32 in its name but is addressed with 17, like a kind of 16.
            const int sub = record.Name == "p1661_32_test_temperature/" ? 17 : kind + 1;
            EXPECT_EQ(bytes[2], sub);
        } else {
            // Whatever has no number in its name has to be one of the TC_ records, and those are
            // read-only.
            EXPECT_TRUE(record.Name.starts_with("TC_"));
            EXPECT_EQ(record.ElementMode, 1);
        }
        // Byte 3 is zero for parameter records; a non-zero code there belongs to the system
        // commands handled above.
        EXPECT_EQ(bytes[3], 0);

        // Such a record has one member that is sent and not read back: both read commands are -1,
        // and the value is written at position 5, a number equal to the length of the five-byte
        // header.
        if (record.ElementMode == 0x14) {  // write-only command
            ASSERT_EQ(members.size(), 1u);
            EXPECT_EQ(record.HARTParamReadCommand, -1);
            EXPECT_EQ(members[0]->HARTParamReadCommand, -1);
            EXPECT_EQ(members[0]->HARTParamWriteCommand, 128);
            EXPECT_EQ(members[0]->WriteRequestPosition, 5);
            EXPECT_EQ(members[0]->ElementMode, 0x90);
            continue;
        }

        // With the system and write-only commands gone, mode 1 (read-only) and mode 3 (readable
        // and writable) are what may remain.
        ASSERT_TRUE(record.ElementMode == 1 || record.ElementMode == 3) << record.ElementMode;
        ASSERT_FALSE(members.empty());
        if (record.Name.starts_with("p")) {
            ASSERT_EQ(members.size(), 1u);
            // A p record repeats its own name as its single member: "p14021_32_hart_op_mode/"
            // holds "p14021_32_hart_op_mode/p14021_32_hart_op_mode". The substr drops the closing
            // slash.
            EXPECT_EQ(members[0]->Name,
                      record.Name + record.Name.substr(0, record.Name.size() - 1));
        } else if (record.Name.starts_with("s")) {
            // An s record groups several values under one object, so a single member would be
            // wrong here.
            EXPECT_TRUE(members.size() == 2 || members.size() == 3) << members.size();
        } else {
            EXPECT_EQ(members.size(), 1u);
        }
        for (size_t k = 0; k < members.size(); ++k) {
            const clsDataElement& member = *members[k];
            SCOPED_TRACE(member.Name);
            // Members sit four positions apart whatever their own length: 5, 9 and 13 for a record
            // of three. A one-byte unit code therefore takes up as much room as a four-byte float.
            const int position = 5 + 4 * static_cast<int>(k);
            EXPECT_EQ(member.HARTParamReadCommand, 128);
            EXPECT_EQ(member.ReadResponsePosition, position);
            // The mode of the record decides for all its members, apart from the two paths listed
            // at the top.
            const bool writable =
                record.ElementMode == 3 || writableInReadOnlyRecord.contains(member.Name);
            // Where a member is writable, its request and response use the same position as the
            // read response; otherwise command and positions are all -1.
            EXPECT_EQ(member.HARTParamWriteCommand, writable ? 128 : -1);
            EXPECT_EQ(member.WriteRequestPosition, writable ? position : -1);
            EXPECT_EQ(member.WriteResponsePosition, writable ? position : -1);
        }
    }
}

// An element whose path has no slash belongs to no record and so has no header to address it by;
// its commands and the checked positions must hold -1.
TEST_F(Catalogue1Groups01To15Test, LocalElementsHaveNoDeviceAddressing) {
    int locals = 0;
    for (const auto& e : All) {
        if (e->Name.find('/') != std::string::npos) continue;
        SCOPED_TRACE(e->Name);
        ++locals;
        EXPECT_EQ(e->HARTParamReadCommand, -1);
        EXPECT_EQ(e->HARTParamWriteCommand, -1);
        EXPECT_EQ(e->ReadResponsePosition, -1);
        EXPECT_EQ(e->WriteRequestPosition, -1);
    }
    // Trend 4, simulation 24, backup 1, service 3, unit selections and local units 5.
    EXPECT_EQ(locals, 37);
}

// Compares a few rows of the groups in full: type, length, initial value with its subtype,
// control, user level, unit, mode and format. The rows cover the variety of the tables, such as
// text values, doubles with decimals and modes with high bits.
TEST_F(Catalogue1Groups01To15Test, SampleRowsOfEveryGroupHaveTheirValuesAndSettings) {
    using platform::vbByte, platform::vbDouble, platform::vbInteger, platform::vbString;
    // For a string row the text column is compared and number is ignored; for the other rows it is
    // the reverse.
    struct Case {
        const char* path;
        int type;
        int length;
        int varType;  // of the initial value
        double number;
        const char* text;
        int controlType;
        int level;
        int unit;
        int mode;
        const char* format;
    };
    // Initial values are those held in the element's own unit: 0.004 for simulation_current_a and
    // 273.151 for simulation_temperature. The mode column is the whole value, so 0x10090 and
    // 0x800090 differ from a plain 0x90.
    const Case cases[] = {
        // Groups 1 and 2.
        {"AUTOSCALE_Y1", 10, 1, vbInteger, 0, "", 1, 1, 0, 0x90, ""},
        {"GRAF_SELECTION_2", 2, 1, vbInteger, 2, "", 3, 1, 0, 0x90, ""},
        {"simulation_current_a", 8, 4, vbDouble, 0.004, "", 1, 2, 180, 0x90, ""},
        {"simulation_status_d", 8, 4, vbInteger, 0, "", 3, 2, 0, 0x90, ""},
        {"simulation_mass_flow", 8, 4, vbInteger, 0, "", 1, 2, 73, 0x10090, ""},
        {"simulation_temperature", 8, 4, vbDouble, 273.151, "", 1, 2, 35, 0x90, "#0.000"},
        // Groups 3 and 4.
        {"backup_function", 3, 2, vbInteger, 2, "", 3, 2, 0, 0x90, ""},
        {"p32767_28_copy_data_active_sensor_to_fact/p32767_28_copy_data_active_sensor_to_fact", 3,
         2, vbInteger, 4113, "", 5, 1, 0, 0x90, ""},
        {"Zero_Calib_Mode", 2, 1, vbInteger, 0, "", 3, 2, 0, 0x10, ""},
        {"ServicePassword", 14, 4, vbString, 0, "", 1, 2, 0, 0x80, ""},
        {"AccessProtection", 2, 1, vbByte, 64, "", 1, 2, 0, 0x80, ""},
        // Groups 5 to 7.
        {"TC_C_Number_Detected_For_Downl_Req/C_NUMBER_DETECTED", 14, 10, vbString, 0, "QH50011100",
         1, 1, 0, 0x90, ""},
        {"TC_C_Number_Detected/C_NUMBER_DETECTED", 14, 10, vbString, 0, "QH52011100", 1, 1, 0, 0x90,
         ""},
        {"p39100_32_hardware_platform/p39100_32_hardware_platform", 2, 1, vbInteger, 1, "", 3, 2, 0,
         0x90, ""},
        {"p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d", 2, 1, vbInteger, 6, "", 3, 1, 0,
         0x90, ""},
        {"p42099_32_hardware_d/p42099_32_hardware_d", 2, 1, vbInteger, 3, "", 3, 1, 0, 0x90, ""},
        {"s14404_32_skalierung_y/p14402_32_skalierung_y_x_xxx_bereich", 8, 4, vbInteger, 100, "", 1,
         2, 57, 0x90, ""},
        {"p14403_32_skalierung_zeit/p14403_32_skalierung_zeit", 8, 4, vbInteger, 120, "", 1, 1, 51,
         0x90, "#0"},
        // Groups 9 to 11.
        {"TC_operating_hour/observe_operating_hour", 8, 4, vbInteger, 0, "", 1, 1, 51, 0x800090,
         "#0"},
        {"TC_density/TC_density", 8, 4, vbInteger, 1000, "", 1, 1, 92, 0x800090, "#0.000"},
        {"TC_current_output_C/observe_current_output", 8, 4, vbInteger, 0, "", 1, 1, 180, 0x800090,
         "#0.000"},
        {"TC_act_system_state/observe_act_system_state", 7, 4, vbInteger, 0, "", 3, 1, 0, 0x800090,
         ""},
        {"TC_Counter_C_Mass/TC_Counter_C_Mass", 9, 8, vbInteger, 0, "", 1, 1, 61, 0x800090,
         "#0.000"},
        {"INFO_TEXT/TEXT", 14, 10, vbString, 0, "", 1, 1, 0, 0x90, ""},
        {"p1661_32_test_temperature/p1661_32_test_temperature", 8, 4, vbDouble, 273.151, "", 5, 1,
         35, 0x90, ""},
        {"p6676_16_statusausgang_a_test/p6676_16_statusausgang_a_test", 8, 4, vbInteger, 0, "", 5,
         1, 0, 0x90, ""},
        // Groups 12 to 15.
        {"p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c", 3, 2, vbInteger, 22, "", 3, 1,
         0, 0x90, ""},
        {"p4354_32_concentration_enable/p4354_32_concentration_enable", 2, 1, vbInteger, 0, "", 3,
         2, 0, 0x90, ""},
        {"s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a", 8, 4,
         vbDouble, 273.15, "", 1, 2, 35, 0x90, "#0.00"},
        {"s42412_32_messbereich_a_leitfaehigkeit/p42197_32_einheitxdichte", 2, 1, vbInteger, 96, "",
         3, 1, 0, 0x90, ""},
        {"s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss", 2, 1,
         vbInteger, 73, "", 3, 2, 0, 0x90, ""},
        {"p4361_32_diagnosis_2/p4361_32_diagnosis_2", 2, 1, vbInteger, 255, "", 3, 2, 0, 0x90, ""},
        {"s4434_32_range_a_diag_3/p4394_32_unit_diag_3", 2, 1, vbInteger, 246, "", 1, 1, 0, 0x90,
         ""},
        {"p53449_32_uc_concentration_coef_selector/p53449_32_uc_concentration_coef_selector", 2, 1,
         vbInteger, 0, "", 3, 1, 0, 0x90, ""},
        {"p53421_32_f_concentration_2_calibration_of/p53421_32_f_concentration_2_calibration_of", 8,
         4, vbInteger, 0, "", 1, 2, 57, 0x90, "#0.000"},
        {"p53447_32_f_concentration_2_coef_12/p53447_32_f_concentration_2_coef_12", 8, 4, vbInteger,
         0, "", 1, 2, 0, 0x90, "#0.000000"},
        {"s42417_32_messbereich_c_volumendurchfluss/p42264_32_100xxwert_volumendurchfluss_c", 8, 4,
         vbDouble, 0.15, "", 1, 2, 28, 0x90, ""},
        {"s4533_32_range_c_diag_2/p4393_32_unit_diag_2", 2, 1, vbInteger, 246, "", 1, 1, 0, 0x90,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto e = El(c.path);
        // El has already reported a missing path; this stops the test before the null reference is
        // used.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ValueType, c.type);
        EXPECT_EQ(e->ValueTypeLength, c.length);
        // The subtype is asserted first because the branches below read the value either as a
        // string or as a number. It also tells an Integer 0 from a Double 0, which the numeric
        // comparison cannot do.
        ASSERT_EQ(e->InitialValue.VarType(), c.varType);
        if (c.varType == vbString) {
            EXPECT_EQ(e->InitialValue.StringRef(), c.text);
        } else {
            EXPECT_DOUBLE_EQ(e->InitialValue.NumericValue(), c.number);
        }
        EXPECT_EQ(e->ControlType(), c.controlType);
        EXPECT_EQ(e->RequiredUserLevel, c.level);
        EXPECT_EQ(e->nInitUnit, c.unit);
        EXPECT_EQ(e->ElementMode, c.mode);
        EXPECT_EQ(e->ValueFormat(), c.format);
    }
}

// Checks the bounds of the first range and the number subtype of each bound separately, as the two
// can differ: simulation_density runs from the Double 0.05 to the Integer 5000.
TEST_F(Catalogue1Groups01To15Test, RangesKeepTheirBoundsAndNumberSubtypes) {
    using platform::vbDouble, platform::vbInteger, platform::vbLong;
    struct Case {
        const char* path;
        bool hasRange;
        double min;
        int minType;
        double max;
        int maxType;
    };
    // Rows with false have no range, and their remaining columns are not compared. The bounds of
    // the coefficient are Long because 90000000 does not fit a 16-bit Integer.
    const Case cases[] = {
        {"simulation_current_a", true, 0, vbInteger, 0.022, vbDouble},
        {"simulation_flow_speed", true, -12, vbInteger, 12, vbInteger},
        {"simulation_density", true, 0.05, vbDouble, 5000, vbInteger},
        {"simulation_volume_flow", false, 0, 0, 0, 0},
        {"simulation_status_a", false, 0, 0, 0, 0},
        {"ServicePassword", true, 32, vbInteger, 95, vbInteger},
        {"s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert", true, -100, vbInteger, 100,
         vbInteger},
        {"p14403_32_skalierung_zeit/p14403_32_skalierung_zeit", true, 60, vbInteger, 6000,
         vbInteger},
        {"TC_density/TC_density", true, 0.05, vbDouble, 5000, vbInteger},
        {"TC_mass_flow/observe_mass_flow", false, 0, 0, 0, 0},
        {"p1660_16_test_density/p1660_16_test_density", true, 0.05, vbDouble, 5000, vbInteger},
        {"s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a", true,
         0, vbInteger, 12, vbInteger},
        {"s42416_32_messbereich_c_durchflussgeschwin/p42262_32_100xxwert_geschwindigkeit_c", false,
         0, 0, 0, 0},
        {"s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a", true, 0.08,
         vbDouble, 5000, vbInteger},
        {"s42420_32_messbereich_c_dichte/p42271_32_0xxwert_dichte_c", true, 0, vbInteger, 5000,
         vbInteger},
        {"s42419_32_messbereich_c_spulentemperatur/p42268_32_100xxwert_spulentemperatur_c", true,
         73.15, vbDouble, 773.15, vbDouble},
        {"p53373_32_f_concentration_1_calibration_of/p53373_32_f_concentration_1_calibration_of",
         true, -10, vbInteger, 10, vbInteger},
        {"p53411_32_f_concentration_1_coef_12/p53411_32_f_concentration_1_coef_12", true, -90000000,
         vbLong, 90000000, vbLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto e = El(c.path);
        ASSERT_NE(e, nullptr);
        Variant lo, hi;
        // An ASSERT, so the bounds are not read when the presence of a range already differs from
        // the table.
        ASSERT_EQ(e->GetRange(0, lo, hi), c.hasRange);
        if (!c.hasRange) continue;
        EXPECT_EQ(lo.VarType(), c.minType);
        EXPECT_EQ(hi.VarType(), c.maxType);
        EXPECT_DOUBLE_EQ(lo.NumericValue(), c.min);
        EXPECT_DOUBLE_EQ(hi.NumericValue(), c.max);
        // Index 1 asks for a second range; none of the sampled elements has one.
        EXPECT_FALSE(e->GetRange(1, lo, hi));
    }
}

// Only the order codes and the measured values carry status flags from creation on; only the
// order codes and the information text are coded as plain characters.
TEST_F(Catalogue1Groups01To15Test, StatusFlagsAndPlainCodingOnlyWhereSet) {
    int readOnlyFlagged = 0, dynamicFlagged = 0, plain = 0;
    for (const auto& e : All) {
        SCOPED_TRACE(e->Name);
        const bool orderCode = e->Name.ends_with("/C_NUMBER_DETECTED");
        // Excludes headers and record paths, which also begin with TC_, and the order codes, which
        // have their own flag value. What is left is the value member of each measured record.
        const bool measured =
            e->Name.starts_with("TC_") && !orderCode && !IsHeader(*e) && !IsRecordPath(e->Name);
        // An order code has the value 1, a measured value 3 and all others 0. Both 1 and 3 contain
        // the read-only bit, which is why the two kinds add up in the count below.
        EXPECT_EQ(e->StatusFlags(), orderCode ? 1 : measured ? 3 : 0);
        EXPECT_TRUE(e->Validity());
        if (e->StatusFlags() & datamodel::sfReadOnly) ++readOnlyFlagged;
        if (e->ParamDynamic()) ++dynamicFlagged;
        if (!e->bPackedCoding) {
            ++plain;
            // Together with the count of 3 this leaves no gap: the two order codes and
            // INFO_TEXT/TEXT are the plain ones.
            EXPECT_TRUE(orderCode || e->Name == "INFO_TEXT/TEXT");
        }
    }
    // 2 order codes and 33 measured values; the 33 alone are dynamic.
    EXPECT_EQ(readOnlyFlagged, 35);
    EXPECT_EQ(dynamicFlagged, 33);
    EXPECT_EQ(plain, 3);
}

// The six commands share the lead byte 128 and differ in byte 3, where parameter records hold
// zero. The whole array is compared, so a code in the wrong place fails too.
TEST_F(Catalogue1Groups01To15Test, SystemCommandHeadersCarryTheirCodes) {
    // INFO_TEXT/ has code 0, so its header is told from the others by that zero and not by a
    // missing entry.
    const std::map<std::string, uint8_t> codes = {{"WARMSTART/", 3},
                                                  {"COLDSTART/", 1},
                                                  {"ERRORRESET/", 7},
                                                  {"STOP_MEASURING_OPERATION/", 5},
                                                  {"START_MEASURING_OPERATION/", 6},
                                                  {"INFO_TEXT/", 0}};
    for (const auto& [path, code] : codes) {
        SCOPED_TRACE(path);
        auto header = El(path + "header");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->InitialValue.BytesRef().Items,
                  (std::vector<uint8_t>{128, 0, 0, code, 0}));
        // The user level is checked on the header, not on the record.
        EXPECT_EQ(header->RequiredUserLevel, 2);
    }
}

// Compares the unit elements with a table in container order, so a unit element that is added,
// lost or moved fails. Each has an initial unit code and a base unit, the one in which the linked
// values are held; they may differ, as for temperature with 32 and 35.
TEST_F(Catalogue1Groups01To15Test, UnitElementsComeInOrderWithBaseUnitsAndLinkCounts) {
    using platform::vbByte, platform::vbInteger;
    struct Case {
        const char* path;
        int varType;
        int initial;
        int base;
        int level;
        int mode;
        size_t dependents;
        size_t coupled;
        // The loop compares it with the front of the dependents, which is the longer list in all
        // twelve rows.
        const char* firstLink;  // the first entry of the list that has more entries
    };
    // The first two rows and the last three have paths without a slash, so they are local; the
    // other seven are members of records. An initial value is an Integer in the first two rows and
    // a Byte in the rest.
    const Case cases[] = {
        {"UNIT_SELECTION_GRAPHIC_PAGE", vbInteger, 50, 51, 1, 0x10, 1, 0,
         "p14403_32_skalierung_zeit/p14403_32_skalierung_zeit"},
        {"UNIT_SELECTION_HOUR", vbInteger, 52, 51, 1, 0x10, 1, 0,
         "TC_operating_hour/observe_operating_hour"},
        {"p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss", vbByte, 19, 28,
         2, 0x90, 37, 16,
         "s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a"},
        {"p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss", vbByte, 73, 73, 2,
         0x90, 38, 17,
         "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a"},
        {"p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit", vbByte, 21, 21, 2,
         0x90, 23, 14,
         "s42408_32_messbereich_a_durchflussgeschwin/p42201_32_0xxwert_geschwindigkeit_a"},
        {"p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur", vbByte, 32, 35, 2, 0x90, 27,
         13, "s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a"},
        {"p42198_32_einheitxvolumen/p42198_32_einheitxvolumen", vbByte, 43, 43, 1, 0x90, 15, 7,
         "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen"},
        {"p42199_32_einheitxmasse/p42199_32_einheitxmasse", vbByte, 61, 61, 1, 0x90, 15, 7,
         "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse"},
        {"p42197_32_einheitxdichte/p42197_32_einheitxdichte", vbByte, 96, 92, 1, 0x90, 27, 15,
         "s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a"},
        {"Length_Unit", vbByte, 49, 45, 1, 0x90, 2, 1, "p33128_32_nennweite/p33128_32_nennweite"},
        {"Time_Unit", vbByte, 51, 51, 1, 0x90, 9, 0,
         "p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge"},
        {"Current_Unit", vbByte, 39, 180, 1, 0x90, 38, 0,
         "s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart"},
    };
    const auto units = UnitElements();
    // Has to hold before the loop, which uses one index for both units and cases.
    ASSERT_EQ(units.size(), std::size(cases));
    size_t dependents = 0, coupled = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        const clsDataElement& u = *units[i];
        EXPECT_EQ(u.Name, c.path);
        EXPECT_EQ(u.ValueType, 2);
        ASSERT_EQ(u.InitialValue.VarType(), c.varType);
        EXPECT_EQ(u.InitialValue.NumericValue(), c.initial);
        EXPECT_EQ(u.nBaseUnit, c.base);
        // A unit element holds a code and no measured quantity, so it has no unit of its own.
        EXPECT_EQ(u.nInitUnit, 0);
        EXPECT_EQ(u.RequiredUserLevel, c.level);
        EXPECT_EQ(u.ElementMode, c.mode);
        EXPECT_EQ(u.ControlType(), 3);
        const auto dep = u.UnitDependedParameters();
        const auto cpl = u.CoupledParameters();
        EXPECT_EQ(dep.size(), c.dependents);
        EXPECT_EQ(cpl.size(), c.coupled);
        // front() on an empty list would be undefined.
        ASSERT_FALSE(dep.empty());
        EXPECT_EQ(dep.front(), c.firstLink);
        dependents += dep.size();
        coupled += cpl.size();
    }
    // The sums of the two table columns; with 90 coupled copies they give the 323 links that the
    // next test counts.
    EXPECT_EQ(dependents, 233u);
    EXPECT_EQ(coupled, 90u);
}

// Samples positions inside the lists and then checks across all unit elements that no path is
// listed twice. A path listed twice would be tied to two units, or twice to the same one.
TEST_F(Catalogue1Groups01To15Test, LinkListsKeepTheirOrderAndNameNoPathTwice) {
    auto velocity = El("p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit");
    ASSERT_NE(velocity, nullptr);
    const auto cpl = velocity->CoupledParameters();
    ASSERT_EQ(cpl.size(), 14u);
    // Paths that no builder creates stay in the list where the sequence puts them.
    EXPECT_EQ(cpl[0], "s42406_32_smu/p42202_32_einheitxgeschwindigkeit");
    // Fixed positions in the middle of the list show that entries keep their place even when their
    // element does not exist in this container.
    EXPECT_EQ(cpl[3], "s42404_32_pulsbegrenzung/p42202_32_einheitxgeschwindigkeit");
    EXPECT_EQ(cpl[5], "s43122_32_grenzwert_rauschen/p42202_32_einheitxgeschwindigkeit");
    // The last dependent is a local element, so the end of the list is pinned as well.
    EXPECT_EQ(velocity->UnitDependedParameters().back(), "simulation_flow_speed");

    auto density = El("p42197_32_einheitxdichte/p42197_32_einheitxdichte");
    ASSERT_NE(density, nullptr);
    EXPECT_EQ(density->CoupledParameters()[3],
              "s42463_32_grenzwert_a_leitfaehigkeit/p42218_32_einheitxdichte");
    EXPECT_EQ(density->UnitDependedParameters().back(), "TC_density/TC_density");

    auto length = El("Length_Unit");
    ASSERT_NE(length, nullptr);
    // The whole list is compared, as it has a single entry.
    EXPECT_EQ(length->CoupledParameters(),
              std::vector<std::string>{"s53276_32_f_pipe_diameter_s520/p53277_32_unit_mm"});

    auto current = El("Current_Unit");
    ASSERT_NE(current, nullptr);
    const auto currentDeps = current->UnitDependedParameters();
    // Positions 1 and 3 name the same member under two different records. These are two separate
    // links, since a path includes its record.
    EXPECT_EQ(currentDeps[1], "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom");
    EXPECT_EQ(currentDeps[3],
              "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom");
    EXPECT_EQ(currentDeps.back(),
              "p9236_16_stromausgang_c_test_harware/p9236_16_stromausgang_c_test_harware");

    std::set<std::string> everyLink;
    size_t total = 0;
    for (const auto& u : UnitElements()) {
        // Dependents and copies go into the same set, so a path found in both lists of one unit,
        // or in lists of two units, makes the set smaller than the total.
        for (const auto& list : {u->UnitDependedParameters(), u->CoupledParameters()}) {
            everyLink.insert(list.begin(), list.end());
            total += list.size();
        }
    }
    EXPECT_EQ(total, 323u);
    // Equal sizes mean that no insertion met a path already in the set.
    EXPECT_EQ(everyLink.size(), total);
}

// Cross-check of the unit tables against the element rows: every linked element that already
// exists is held in its unit element's base unit (or is a copy starting at the unit's code),
// and every value created in a base unit of a unit element follows exactly one of them.
TEST_F(Catalogue1Groups01To15Test, LinkedElementsMatchTheirUnitElements) {
    const auto units = UnitElements();
    std::set<int> baseUnits;
    // Maps a path to the unit elements that list it as a dependent. It is filled before the
    // lookup, so paths without an element get an entry too.
    std::map<std::string, std::vector<const clsDataElement*>> followedBy;
    int resolvedDependents = 0, resolvedCopies = 0;
    for (const auto& u : units) {
        baseUnits.insert(u->nBaseUnit);
        for (const auto& path : u->UnitDependedParameters()) {
            followedBy[path].push_back(u.get());
            auto e = datamodel::AsDataElement(Params().Find(path));
            // Some linked paths have no element in this container; they are skipped and not
            // counted as resolved.
            if (!e) continue;
            SCOPED_TRACE(u->Name + " -> " + path);
            ++resolvedDependents;
            // The value's own unit must be the base unit of the element it follows:
            // TC_density/TC_density has 92, the base unit of the density element, although that
            // element starts at 96.
            EXPECT_EQ(e->nInitUnit, u->nBaseUnit);
        }
        for (const auto& path : u->CoupledParameters()) {
            auto e = datamodel::AsDataElement(Params().Find(path));
            if (!e) continue;
            SCOPED_TRACE(u->Name + " => " + path);
            ++resolvedCopies;
            EXPECT_EQ(e->ValueType, 2);
            // A copy starts at the same code as its unit element. The copy of the density unit in
            // s42412 holds 96 and the copy of the mass flow unit in s42410 holds 73, as in the
            // tables above.
            EXPECT_DOUBLE_EQ(e->InitialValue.NumericValue(), u->InitialValue.NumericValue());
            EXPECT_EQ(e->ControlType(), 3);
        }
    }
    // The range records of terminals A and C hold ten of the copies.
    EXPECT_EQ(resolvedCopies, 10);

    int valuesInBaseUnits = 0;
    for (const auto& e : All) {
        // Integer types are passed over; the check concerns values that carry a unit.
        if (e->ValueType != datamodel::dvtFloat && e->ValueType != datamodel::dvtDouble) continue;
        // A value in a unit that is nobody's base unit, such as 57 of p14403's neighbour s14404,
        // needs no unit element.
        if (!baseUnits.contains(e->nInitUnit)) continue;
        SCOPED_TRACE(e->Name);
        ++valuesInBaseUnits;
        const auto& owners = followedBy[e->Name];
        // The base unit alone does not identify the owner: 51 is shared by
        // UNIT_SELECTION_GRAPHIC_PAGE, UNIT_SELECTION_HOUR and Time_Unit, so the link lists have
        // to settle it. A value nobody lists gets an empty entry from operator[] and fails with
        // size 0.
        ASSERT_EQ(owners.size(), 1u);
        EXPECT_EQ(owners[0]->nBaseUnit, e->nInitUnit);
    }
    // Each value counted here has one owner, so it is a resolved dependent. Equal counts add the
    // reverse: no resolved dependent is of a type other than float or double.
    EXPECT_EQ(valuesInBaseUnits, resolvedDependents);
}

// Feeds inputs to CalcParamErrorFlags and compares the complete flag value, so 0 means accepted
// and an additional flag fails as well. The inputs lie on a bound, just outside it, or where no
// range applies.
TEST_F(Catalogue1Groups01To15Test, InputChecksFollowTheCatalogueRanges) {
    struct Case {
        const char* path;
        Variant input;
        int32_t error;
    };
    // Named strings, because the table stores the pointers from c_str(); a temporary would be gone
    // before the loop reads them.
    const std::string coef =
        "p53407_32_f_concentration_1_coef_10/p53407_32_f_concentration_1_coef_10";
    const std::string offset =
        "p53421_32_f_concentration_2_calibration_of/p53421_32_f_concentration_2_calibration_of";
    // Bounds are inclusive: 90000000 and -90000000 pass for the coefficient and 10.0 for the
    // offset, while 100000000 and -10.5 do not. The velocity of terminal C has no range, so 1.0e6
    // passes where terminal A rejects 12.5 against its 12. In the password 'a' has code 97, above
    // the upper bound of 95, and five characters exceed its length of 4.
    const Case cases[] = {
        {"ServicePassword", Variant("1234"), 0},
        {"ServicePassword", Variant("12345"), datamodel::sfInputTooLong},
        {"ServicePassword", Variant("ab12"), datamodel::sfInputCharNotAllowed},
        {coef.c_str(), Variant(int32_t{90000000}), 0},
        {coef.c_str(), Variant(int32_t{-90000000}), 0},
        {coef.c_str(), Variant(int32_t{100000000}), datamodel::sfInputOutOfRange},
        {offset.c_str(), Variant(10.0), 0},
        {offset.c_str(), Variant(-10.5), datamodel::sfInputOutOfRange},
        {"s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a",
         Variant(12.5), datamodel::sfInputOutOfRange},
        {"s42416_32_messbereich_c_durchflussgeschwin/p42262_32_100xxwert_geschwindigkeit_c",
         Variant(1.0e6), 0},
        {"s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a", Variant(0.0), 0},
        {"s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a", Variant(0.05),
         datamodel::sfInputOutOfRange},
    };
    for (const Case& c : cases) {
        // The input is part of the trace because several cases share a path.
        SCOPED_TRACE(std::string(c.path) + " " + platform::CStr(c.input));
        auto e = El(c.path);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CalcParamErrorFlags(*Context, c.input), c.error);
    }
}

}  // namespace
