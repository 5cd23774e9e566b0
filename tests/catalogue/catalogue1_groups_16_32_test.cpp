// The second half of the first catalogue builder: operation mode, output damping, RS485 Modbus,
// pulse-value units and terminals A, B and C. Counts are checked per group, every record and
// member against the record scheme, sample rows of each group field by field, and the links of
// the two pulse-value unit elements.

#include "catalogue/catalogue1_groups_16_32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue1_groups_01_15.h"
#include "catalogue/catalogue_walker.h"
#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace {

using datamodel::AsDataElement;
using datamodel::DataElementRef;
using platform::Variant;

// Paths join a record name, its slash and a member name. For a standalone record the member
// repeats the record name, so the same text stands on both sides of the slash. The copies inside
// the s... records share only the part after the slash.
constexpr const char* kVolumeUnit =
    "p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls";
constexpr const char* kMassUnit =
    "p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls";

// Records are told from other elements by their trailing slash alone. The empty() check has to
// come first, because back() on an empty string is undefined.
bool IsRecord(const std::string& name) {
    return !name.empty() && name.back() == '/';
}
// "/header" is seven characters long. The size test keeps the unsigned subtraction from wrapping
// on short names, and it also means that a bare "/header" with no record in front does not count.
bool IsHeader(const std::string& name) {
    return name.size() > 7 && name.compare(name.size() - 7, 7, "/header") == 0;
}

// The order of the four calls matters: the tests walk the container front to back and expect
// groups 16 to 19 first, then terminals A, B and C. Rows are appended to whatever the container
// already holds, which the whole-builder test relies on.
void ApplyAll(framework::Parameters& parameters) {
    catalogue::ApplyCatalogueRows(parameters, catalogue::Catalogue1Groups16To19());
    catalogue::ApplyCatalogueRows(parameters, catalogue::Catalogue1TerminalA());
    catalogue::ApplyCatalogueRows(parameters, catalogue::Catalogue1TerminalB());
    catalogue::ApplyCatalogueRows(parameters, catalogue::Catalogue1TerminalC());
}

// Builds this half of the catalogue in a fresh context for each test. GoogleTest creates a new
// fixture object per test, so a test may change element values without affecting the others.
class Catalogue1Groups16To32Test : public ::testing::Test {
  protected:
    // Context gets its value from its member initialiser before this body runs, so Params() is
    // already usable here. Elements is filled only after all the spans are applied and therefore
    // holds the complete half.
    Catalogue1Groups16To32Test() {
        ApplyAll(Params());
        for (const auto& element : Params()) Elements.push_back(AsDataElement(element));
    }

    framework::Parameters& Params() { return *Context->Parameters(); }
    // Looks an element up by its full path, whereas Elements gives access by position. Both lead
    // to the same objects, so a value changed through one is seen through the other.
    DataElementRef Get(const std::string& path) { return AsDataElement(Params().Item(path)); }

    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
    std::vector<DataElementRef> Elements;  // container order
};

// Each record contributes two elements, itself and its header, plus its members. Groups 16 to 19
// thus add 2 * 15 + 19 = 49, and the terminals add 170, 221 and 105, which makes 545.
TEST(Catalogue1Groups16To32CountTest, EachSpanAddsItsRecordsAndMembers) {
    const struct {
        const char* name;
        // The spans are held as function pointers and fetched inside the loop, so each one is
        // applied and measured in turn.
        std::span<const catalogue::CatalogueRow> (*rows)();
        size_t records;
        size_t members;
    } spans[] = {
        {"groups 16-19", catalogue::Catalogue1Groups16To19, 15, 19},
        {"terminal A", catalogue::Catalogue1TerminalA, 46, 78},
        {"terminal B", catalogue::Catalogue1TerminalB, 57, 107},
        {"terminal C", catalogue::Catalogue1TerminalC, 29, 47},
    };
    auto context = framework::DTMContext::Create();
    framework::Parameters& parameters = *context->Parameters();
    size_t total = 0;
    for (const auto& span : spans) {
        SCOPED_TRACE(span.name);
        // All spans go into one container, so the contribution of a span is the growth in Count()
        // and not its absolute value. An element that collided with an earlier one and was not
        // added would show up here as a shortfall.
        const size_t before = parameters.Count();
        catalogue::ApplyCatalogueRows(parameters, span.rows());
        EXPECT_EQ(parameters.Count() - before, 2 * span.records + span.members);
        total += 2 * span.records + span.members;
    }
    EXPECT_EQ(total, 545u);
    EXPECT_EQ(parameters.Count(), 545u);
}

// Splits the flat element list into groups by the name of each group's first record. A record that
// moved across a group boundary changes the counts of two groups even when the totals stay the
// same.
TEST_F(Catalogue1Groups16To32Test, GroupsHoldTheirRecordsAndMembersInOrder) {
    // First record of each group, with the group's records and further elements.
    const struct {
        int group;
        const char* firstRecord;
        int records;
        int members;
    } groups[] = {
        {16, "p53149_32_uc_system_state/", 1, 1},
        {17, "p38004_32_stromausgang_a_zeitkonstante/", 4, 6},
        {18, "p24620_32_modbus_slave_address/", 5, 5},
        {19, "p42272_32_messwert_puls_d/", 5, 7},
        {20, "s42400_32_0x100x_strom_a_hart/", 11, 18},
        {21, "p38103_32_pulsausgang_a_ctrl_signalform/", 11, 17},
        {22, "p42499_32_funktion_statusausgang_a/", 11, 11},
        {23, "s42459_32_grenzwert_a_durchflussgeschwindi/", 11, 30},
        {24, "p43230_32_ctrl_a_auswahl/", 2, 2},
        {25, "s42464_32_0x100x_strom_b/", 21, 46},
        {26, "p38823_32_puls_b_phasenverschiebung/", 12, 18},
        {27, "p42500_32_funktion_statusausgang_b/", 11, 11},
        {28, "s42445_32_grenzwert_b_durchflussgeschwindi/", 11, 30},
        {29, "p43200_32_ctrl_b_auswahl/", 2, 2},
        {30, "s42450_32_0x100x_strom_c_hart/", 9, 14},
        {31, "p42497_32_funktion_statusausgang_c/", 13, 13},
        {32, "s42440_32_grenzwert_c_durchflussgeschwindi/", 7, 20},
    };
    // Reading front() needs a non-empty list, which the fixture's rows provide. A wrong first
    // element stops the test, since every later boundary would be measured from a wrong start.
    ASSERT_EQ(Elements.front()->Name, groups[0].firstRecord);
    // The index is shared by all groups and never reset: each group starts where the one before it
    // stopped.
    size_t index = 0;
    int allRecords = 0, allMembers = 0;
    for (size_t g = 0; g < std::size(groups); ++g) {
        SCOPED_TRACE(groups[g].group);
        // If the first record of a group is absent, the walk of the preceding group runs on to the
        // end of the list. This check then stops the test before the next line reads past it.
        ASSERT_LT(index, Elements.size());
        EXPECT_EQ(Elements[index]->Name, groups[g].firstRecord);
        // A group ends where the first record of the next one begins. The last group has no
        // successor and runs to the end of Elements.
        const std::string next = g + 1 < std::size(groups) ? groups[g + 1].firstRecord : "";
        int records = 0, members = 0;
        for (; index < Elements.size() && Elements[index]->Name != next; ++index) {
            const std::string& name = Elements[index]->Name;
            if (IsRecord(name)) {
                // Headers are left out of both counts. Their number is fixed indirectly, since 2 *
                // 147 + 251 gives the 545 elements of the count test only with one header per
                // record.
                ++records;
            } else if (!IsHeader(name)) {
                ++members;
            }
        }
        EXPECT_EQ(records, groups[g].records);
        EXPECT_EQ(members, groups[g].members);
        allRecords += records, allMembers += members;
    }
    // These sums catch an error made in the table above as well as one in the rows, because they
    // must agree with the per-span figures: 15 + 46 + 57 + 29 records and 19 + 78 + 107 + 47
    // members.
    EXPECT_EQ(allRecords, 147);
    EXPECT_EQ(allMembers, 251);
    EXPECT_EQ(Elements.back()->Name, "s4552_32_limit_c_diag3/p4394_32_unit_diag_3");
}

// Every record follows the kind-32 scheme: object number from its path, sub-number 33, writable,
// header right behind it, then its members at 5, 9 and 13 read and written by command 128.
TEST_F(Catalogue1Groups16To32Test, RecordsAndMembersFollowTheRecordScheme) {
    // There is no increment here: each pass handles one record with its header and members, and
    // the end of the body moves i to the next record.
    for (size_t i = 0; i < Elements.size();) {
        const DataElementRef& record = Elements[i];
        SCOPED_TRACE(record->Name);
        // Fatal, because the steps below take i as the start of a record; from any other element
        // the expected header name and member positions would be meaningless.
        ASSERT_TRUE(IsRecord(record->Name));
        ASSERT_TRUE(record->Name[0] == 'p' || record->Name[0] == 's');
        EXPECT_EQ(record->Name.substr(record->Name.find('_'), 4), "_32_");
        // Skips the leading letter, and atoi stops at the first underscore, so
        // "p53149_32_uc_system_state/" gives 53149.
        const int object = std::atoi(record->Name.c_str() + 1);
        EXPECT_EQ(record->ElementMode, 3);
        EXPECT_EQ(record->HARTParamReadCommand, 128);
        EXPECT_EQ(record->HARTParamWriteCommand, 128);

        // Guards the access to the header for a record that stands last in the list.
        ASSERT_LT(i + 1, Elements.size());
        const DataElementRef& header = Elements[i + 1];
        EXPECT_EQ(header->Name, record->Name + "header");
        // The object number is stored high byte first. For 53149 the header must hold 207, 157,
        // 33, 0, 0, since 207 * 256 + 157 = 53149.
        EXPECT_EQ(header->InitialValue.BytesRef().Items,
                  (std::vector<uint8_t>{static_cast<uint8_t>(object >> 8),
                                        static_cast<uint8_t>(object & 0xFF), 33, 0, 0}));

        size_t j = i + 2;
        // The first member follows directly on the five header bytes, which occupy positions 0 to
        // 4.
        int16_t position = 5;
        // The position advances by four for each member whatever its value type, so a unit code
        // takes as much room as a measured value. The walk stops at the next record or at the end
        // of the list, and leaves j there.
        for (; j < Elements.size() && !IsRecord(Elements[j]->Name); ++j, position += 4) {
            const DataElementRef& member = Elements[j];
            SCOPED_TRACE(member->Name);
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test: the member's path must start with the path of the record it follows.
            ASSERT_EQ(member->Name.rfind(record->Name, 0), 0u);
            EXPECT_EQ(member->HARTParamReadCommand, 128);
            EXPECT_EQ(member->HARTParamWriteCommand, 128);
            EXPECT_EQ(member->ReadResponsePosition, position);
            EXPECT_EQ(member->WriteRequestPosition, position);
            EXPECT_EQ(member->WriteResponsePosition, position);
            EXPECT_EQ(member->ElementMode, 0x90);
            EXPECT_TRUE(member->bPackedCoding);
            EXPECT_TRUE(member->Validity());
            EXPECT_TRUE(member->ControlType() == 1 || member->ControlType() == 3);
            const int varType = member->InitialValue.VarType();
            EXPECT_TRUE(varType == platform::vbInteger || varType == platform::vbDouble);
        }
        // j starts at i + 2, so the unsigned subtraction cannot wrap. A record without members
        // gives 0 and fails the lower bound.
        const size_t memberCount = j - i - 2;
        EXPECT_GE(memberCount, 1u);
        EXPECT_LE(memberCount, 3u);
        // A single-value record's member repeats the record name.
        if (record->Name[0] == 'p') {
            EXPECT_EQ(memberCount, 1u);
            // Dropping the trailing slash from the record name gives the member name:
            // "p53149_32_uc_system_state/" expects
            // "p53149_32_uc_system_state/p53149_32_uc_system_state".
            EXPECT_EQ(Elements[i + 2]->Name,
                      record->Name + record->Name.substr(0, record->Name.size() - 1));
        }
        // j stands on the next record or at the end, so no element is skipped or visited twice.
        i = j;
    }
}

// Looks up selected elements by path and compares them field by field. Numeric values are compared
// together with their Variant subtype, so an integer 3 stored as a double 3.0 fails even though
// the numbers are equal.
TEST_F(Catalogue1Groups16To32Test, SampleRowsOfEveryGroup) {
    // The constructor takes what every row has to state, while range and format are added by
    // chained calls. Expect(8, I, 3, 1, 2, 51).Range(D, 0.1, I, 100) describes an integer initial
    // value of 3 with a double lower and an integer upper bound.
    struct Expect {
        constexpr Expect(int type, int initialType, double initial, int ctl, int level, int unit)
            : type(type),
              initialType(initialType),
              initial(initial),
              ctl(ctl),
              level(level),
              unit(unit) {}
        // Works on a copy and returns it, so calls can be chained on a temporary and used in
        // constant expressions. Each bound carries its own subtype because the two often differ
        // within one row.
        constexpr Expect Range(int loType, double lo, int hiType, double hi) const {
            Expect e = *this;
            e.hasRange = true, e.loType = loType, e.lo = lo, e.hiType = hiType, e.hi = hi;
            return e;
        }
        constexpr Expect Format(const char* f) const {
            Expect e = *this;
            e.format = f;
            return e;
        }
        // type is compared with the element's ValueType, initialType with the subtype of the
        // Variant that holds the initial value. The two are independent: value type 8 occurs with
        // both integer and double initial values.
        int type, initialType;
        double initial;
        int ctl, level, unit;
        // A row that does not call Range() expects the element to have no range at all, so a range
        // that appears unexpectedly fails the test. The four bound fields below are then not
        // looked at.
        bool hasRange = false;
        int loType = 0;
        double lo = 0;
        int hiType = 0;
        double hi = 0;
        const char* format = "";
    };
    constexpr int I = platform::vbInteger, D = platform::vbDouble;
    // Path; value type, initial value (subtype, value), control type, user level, nInitUnit;
    // range (subtype and value of each bound); value format.
    const struct {
        const char* path;
        Expect expect;
    } rows[] = {
        // Operation mode, damping, RS485, pulse output D.
        {"p53149_32_uc_system_state/p53149_32_uc_system_state", Expect(2, I, 3, 3, 1, 0)},
        {"p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante",
         Expect(8, I, 3, 1, 2, 51).Range(D, 0.1, I, 100)},
        {"s42452_32_stromausgang_c_smu/p38081_32_stromausgang_c_smu_hysterese",
         Expect(8, I, 1, 1, 1, 57).Range(I, 0, I, 20)},
        {"p24620_32_modbus_slave_address/p24620_32_modbus_slave_address",
         Expect(2, I, 1, 1, 2, 0).Range(I, 1, I, 247)},
        {"p24617_32_baudrate_rs485/p24617_32_baudrate_rs485", Expect(16, I, 19200, 3, 2, 0)},
        {"p24618_32_transmission_delay_rs485/p24618_32_transmission_delay_rs485",
         Expect(8, I, 0, 1, 2, 51).Range(I, 0, D, 0.04)},
        {"p42272_32_messwert_puls_d/p42272_32_messwert_puls_d", Expect(3, I, 21, 3, 1, 0)},
        {"s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen",
         Expect(8, D, 0.001, 1, 2, 43)},
        {"s42432_32_puls_d_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls",
         Expect(2, I, 61, 3, 1, 0)},
        // Terminal A.
        {"s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart",
         Expect(8, D, 0.004, 1, 1, 180).Range(D, 0.004, D, 0.015)},
        {"s42466_32_0x100x_strom_a_non_hart/p38050_32_stromausgang_a_0x_strom_non_hart",
         Expect(8, D, 0.004, 1, 1, 180).Range(D, 0.0, D, 0.015)},
        {"s42407_32_uexbereich_strom_a/p38040_32_strom_a_minimalstrom_hart",
         Expect(8, D, 0.0038, 1, 2, 180).Range(D, 0.0035, D, 0.015)},
        {"p38033_32_stromausgang_a_fehlerstrom/p38033_32_stromausgang_a_fehlerstrom",
         Expect(8, D, 0.0215, 1, 1, 180).Range(D, 0.003, D, 0.022)},
        {"s42415_32_stromausgang_a_bu/p38012_32_stromausgang_a_bu_hysterese",
         Expect(8, I, 1, 1, 2, 57).Range(I, 0, I, 5)},
        {"p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge",
         Expect(8, D, 0.001, 1, 2, 51).Range(D, 5e-05, I, 2)},
        {"s42457_32_puls_a_scheichmenge_volumen/p42206_32_einheitxvolumendurchfluss",
         Expect(2, I, 19, 3, 2, 0)},
        {"p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a",
         Expect(2, I, 3, 3, 1, 0)},
        {"p42905_32_status_a_status_d_ctrl_/p42905_32_status_a_status_d_ctrl_",
         Expect(2, I, 1, 3, 1, 0)},
        {"s42462_32_grenzwert_a_spulentemperatur/p43027_32_schwelle_spulentemperatur_a",
         Expect(8, D, 373.15, 1, 2, 35).Range(D, 233.15, D, 473.15).Format("#0.00")},
        {"s42463_32_grenzwert_a_leitfaehigkeit/p43028_32_schwelle_dichte_a",
         Expect(8, I, 1000, 1, 1, 92).Range(D, 0.08, I, 5000)},
        {"s42463_32_grenzwert_a_leitfaehigkeit/p42218_32_einheitxdichte",
         Expect(2, I, 67, 3, 2, 0)},
        {"s4451_32_limit_a_diag2/p4393_32_unit_diag_2", Expect(2, I, 246, 1, 1, 0)},
        {"p38252_32_grenzwertschalter_a_signal/p38252_32_grenzwertschalter_a_signal",
         Expect(2, I, 1, 3, 2, 0)},
        {"p38851_32_steuereingang_a_modus/p38851_32_steuereingang_a_modus",
         Expect(2, I, 0, 3, 2, 0)},
        // Terminal B.
        {"p38733_32_stromausgang_b_fehlerstrom/p38733_32_stromausgang_b_fehlerstrom",
         Expect(8, D, 0.0215, 1, 2, 180).Range(I, 0, D, 0.022)},
        {"p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b", Expect(3, I, 20, 3, 1, 0)},
        {"s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b",
         Expect(8, D, 373.15, 1, 2, 35).Range(D, 73.15, D, 773.15).Format("#0.00")},
        {"s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b",
         Expect(8, I, 1500, 1, 2, 92).Range(D, 0.08, I, 5000)},
        {"s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b", Expect(8, I, 10, 1, 2, 0)},
        {"p38704_32_stromausgang_b_zeitkonstante/p38704_32_stromausgang_b_zeitkonstante",
         Expect(8, I, 3, 1, 2, 51).Range(D, 0.1, I, 100)},
        {"p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal",
         Expect(2, I, 0, 3, 1, 0)},
        {"s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen",
         Expect(8, D, 0.001, 1, 2, 43)},
        {"p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b",
         Expect(2, I, 9, 3, 1, 0)},
        {"s42448_32_grenzwert_b_spulentemperatur/p43015_32_schwelle_spulentemperatur_b",
         Expect(8, D, 373.15, 1, 2, 35).Range(D, 73.15, D, 773.15).Format("#0.00")},
        {"s42449_32_grenzwert_b_dichte/p42197_32_einheitxdichte", Expect(2, I, 96, 3, 1, 0)},
        {"p38861_32_steuereingang_b_modus/p38861_32_steuereingang_b_modus",
         Expect(2, I, 0, 3, 1, 0)},
        // Terminal C.
        {"s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom",
         Expect(8, D, 0.0205, 1, 2, 180).Range(D, 0.015, D, 0.0215)},
        {"s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom",
         Expect(8, D, 0.0205, 1, 2, 180).Range(D, 0.01, D, 0.0215)},
        {"s42453_32_stromausgang_c_begrenzung/p38078_32_stromausgang_c_untere_grenze",
         Expect(8, I, -120, 1, 1, 57).Range(I, -150, I, 150)},
        {"p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c",
         Expect(2, I, 11, 3, 1, 0)},
        {"p38351_32_statusausgang_c_signal/p38351_32_statusausgang_c_signal",
         Expect(2, I, 0, 3, 1, 0)},
        {"s42444_32_grenzwert_c_dichte/p43009_32_hysterese_dichte_c",
         Expect(8, I, 1, 1, 2, 92).Range(I, 0, I, 5000)},
        {"s4552_32_limit_c_diag3/p42969_32_hysterese_diagnose_c", Expect(8, I, 0, 1, 2, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const DataElementRef e = Get(row.path);
        // Ends the test before the reference is used if the path leads to no data element.
        ASSERT_TRUE(e);
        const Expect& x = row.expect;
        EXPECT_EQ(e->ValueType, x.type);
        EXPECT_EQ(e->InitialValue.VarType(), x.initialType);
        // CDbl brings integer and double initial values to one type for the comparison; the
        // subtype, which this conversion hides, is checked on the line before.
        EXPECT_DOUBLE_EQ(platform::CDbl(e->InitialValue), x.initial);
        EXPECT_EQ(e->ControlType(), x.ctl);
        EXPECT_EQ(e->RequiredUserLevel, x.level);
        EXPECT_EQ(e->nInitUnit, x.unit);
        EXPECT_EQ(e->ValueFormat(), x.format);
        EXPECT_FALSE(e->IsUnit());
        Variant lo, hi;
        // Fatal on a mismatch, because lo and hi are meaningful only when both sides agree that
        // there is a range.
        ASSERT_EQ(e->GetRange(0, lo, hi), x.hasRange);
        if (x.hasRange) {
            EXPECT_EQ(lo.VarType(), x.loType);
            EXPECT_DOUBLE_EQ(platform::CDbl(lo), x.lo);
            EXPECT_EQ(hi.VarType(), x.hiType);
            EXPECT_DOUBLE_EQ(platform::CDbl(hi), x.hi);
        }
    }
}

// The two pulse-value unit elements are the only unit elements of this half of the builder; each
// lists the pulse-value records of outputs D, A and B (output B's volume record keeps its
// "puls_a" name), and every linked path names an element that exists once terminal B is built.
TEST_F(Catalogue1Groups16To32Test, PulseValueUnitElementsAndTheirLinks) {
    int unitElements = 0;
    // Counts over the whole half, so a copy inside a pulse-value record that was wrongly marked as
    // a unit element would raise the figure above two.
    for (const auto& e : Elements) unitElements += e->IsUnit() ? 1 : 0;
    EXPECT_EQ(unitElements, 2);

    const struct {
        const char* unit;
        int initial;
        // The base unit is also the nInitUnit expected of the dependent pulse weights. It need not
        // equal the initial selection: the volume unit starts at 41 with base 43, while for mass
        // both are 61.
        int base;
        // coupled lists the copies of the unit code inside the records, dependent the pulse
        // weights expressed in that unit. Both list outputs D, A and B in that order, and the
        // order counts because whole vectors are compared.
        std::vector<std::string> coupled;
        std::vector<std::string> dependent;
    } cases[] = {
        {kVolumeUnit,
         41,
         43,
         {"s42431_32_puls_d_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls",
          "s42455_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls",
          "s42480_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls"},
         {"s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen",
          "s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen",
          "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen"}},
        {kMassUnit,
         61,
         61,
         {"s42432_32_puls_d_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls",
          "s42456_32_puls_a_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls",
          "s42481_32_puls_b_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls"},
         {"s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse",
          "s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse",
          "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const DataElementRef unit = Get(c.unit);
        EXPECT_TRUE(unit->IsUnit());
        EXPECT_EQ(unit->nBaseUnit, c.base);
        EXPECT_EQ(unit->nInitUnit, 0);
        EXPECT_EQ(unit->InitialValue.VarType(), platform::vbInteger);
        EXPECT_EQ(platform::CDbl(unit->InitialValue), c.initial);
        EXPECT_EQ(unit->ControlType(), 3);
        EXPECT_EQ(unit->CoupledParameters(), c.coupled);
        EXPECT_EQ(unit->UnitDependedParameters(), c.dependent);
        for (const std::string& path : c.coupled) {
            SCOPED_TRACE(path);
            const DataElementRef copy = Get(path);
            // The copy shares its member name with the standalone element, so this makes sure that
            // the lookup by path yields a different object.
            EXPECT_NE(copy, unit);
            EXPECT_EQ(copy->ValueType, 2);
            EXPECT_EQ(platform::CDbl(copy->InitialValue), c.initial);
            // The unit code is the second member of its record, behind the pulse weight at
            // position 5, hence 5 + 4 = 9.
            EXPECT_EQ(copy->ReadResponsePosition, 9);
            EXPECT_FALSE(copy->IsUnit());
        }
        for (const std::string& path : c.dependent) {
            SCOPED_TRACE(path);
            const DataElementRef weight = Get(path);
            EXPECT_EQ(weight->ValueType, 8);
            EXPECT_EQ(weight->nInitUnit, c.base);
            EXPECT_EQ(weight->ReadResponsePosition, 5);
        }
    }
}

// A change of the standalone unit element reaches the three pulse-value records at once; the
// copies are separate elements that only share a member name.
TEST_F(Catalogue1Groups16To32Test, UnitChangeIsCopiedIntoEveryPulseValueRecord) {
    // Gives every element a known current value first. The checks below can then tell what the
    // update changed from what it left alone.
    for (const auto& e : Elements) e->TransientValue = e->InitialValue;
    const DataElementRef unit = Get(kVolumeUnit);
    // 43 differs from the initial 41, so finding it in the copies proves that they were written.
    // It is set as a byte and read back through CDbl, so the check does not depend on the subtype
    // the copies end up with.
    unit->TransientValue = Variant(static_cast<uint8_t>(43));
    // Setting TransientValue alone is not what the test relies on; this call carries the value
    // along the coupled links.
    unit->UpdateCoupledParameter(*Context);
    for (const std::string& path : unit->CoupledParameters()) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::CDbl(Get(path)->TransientValue), 43);
    }
    // The mass copies and the pulse weights keep their values.
    for (const std::string& path : Get(kMassUnit)->CoupledParameters()) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::CDbl(Get(path)->TransientValue), 61);
    }
    // The weights stay at 0.001, which shows that updating the coupled copies does not convert the
    // values that depend on the unit.
    for (const std::string& path : unit->UnitDependedParameters()) {
        SCOPED_TRACE(path);
        EXPECT_DOUBLE_EQ(platform::CDbl(Get(path)->TransientValue), 0.001);
    }
}

// The whole first builder: the first half followed by this one. Of its fourteen unit elements
// two are the pulse-value units of this half, and every link of a unit element of the first half
// that points into this half names an element that this half creates.
TEST(Catalogue1WholeBuilderTest, UnitElementsAndLinksIntoTheSecondHalf) {
    auto context = framework::DTMContext::Create();
    framework::Parameters& parameters = *context->Parameters();
    // The spans of the first half are applied in group order and before ApplyAll, so that the
    // position in the container tells the two halves apart.
    for (auto rows : {catalogue::Catalogue1Groups01To07(), catalogue::Catalogue1Group08Units(),
                      catalogue::Catalogue1Groups09To11(), catalogue::Catalogue1Groups12To15()}) {
        catalogue::ApplyCatalogueRows(parameters, rows);
    }
    // Serves as the boundary index from here on: elements before it belong to the first half,
    // those from it onwards to the second. With 1038 elements in total it must be 1038 - 545 =
    // 493.
    const size_t firstHalf = parameters.Count();
    ApplyAll(parameters);
    EXPECT_EQ(parameters.Count() - firstHalf, 545u);
    EXPECT_EQ(parameters.Count(), 1038u);

    std::vector<std::string> secondHalfRecords;
    int unitElements = 0, secondHalfUnitElements = 0;
    size_t index = 0;
    for (const auto& element : parameters) {
        const DataElementRef e = AsDataElement(element);
        // Only record names are kept, with their trailing slash, because links are assigned to a
        // half by their record part.
        if (index >= firstHalf && IsRecord(e->Name)) secondHalfRecords.push_back(e->Name);
        if (e->IsUnit()) {
            ++unitElements;
            secondHalfUnitElements += index >= firstHalf ? 1 : 0;
        }
        // Counts every element, unit or not, to stay in step with the container order that
        // firstHalf refers to.
        ++index;
    }
    EXPECT_EQ(unitElements, 14);
    EXPECT_EQ(secondHalfUnitElements, 2);

    int linksIntoSecondHalf = 0;
    // A second pass is needed because unit elements of the first half link forward to records
    // whose names are complete only after the first pass.
    for (const auto& element : parameters) {
        const DataElementRef e = AsDataElement(element);
        if (!e->IsUnit()) continue;
        // This is a copy, so appending the coupled paths leaves the element's own list unchanged.
        std::vector<std::string> links = e->UnitDependedParameters();
        for (const std::string& path : e->CoupledParameters()) links.push_back(path);
        for (const std::string& path : links) {
            // Keeps the path up to and including the slash, in the form stored in
            // secondHalfRecords. A path without a slash gives an empty string, since npos + 1
            // wraps to 0, and is then skipped as belonging to no record.
            const std::string record = path.substr(0, path.find('/') + 1);
            // Matching on the record alone is deliberate: a link with a correct record but a wrong
            // member name still gets through to the Exists check and fails there. Links whose
            // record is not in this half are passed over.
            if (std::find(secondHalfRecords.begin(), secondHalfRecords.end(), record) ==
                secondHalfRecords.end()) {
                continue;
            }
            SCOPED_TRACE(e->Name + " -> " + path);
            EXPECT_TRUE(parameters.Exists(path));
            ++linksIntoSecondHalf;
        }
    }
    // 95 links of the group-8 unit elements and the 12 of the two pulse-value units.
    EXPECT_EQ(linksIntoSecondHalf, 107);
}

}  // namespace
