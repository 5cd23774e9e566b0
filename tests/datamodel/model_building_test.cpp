/*
 * Builds data models through IPrivateDataModel_CreateModel and compares the resulting elements
 * with literal tables, so a change in a name, order, type, mode or address shows up as a failed
 * row. The fixture first writes an INI file and a dictionary into a temporary folder; a
 * ModelContext is then made and CreateModel fills its parameter container and unit table. The INI
 * text has to be in place before CreateModel, since settings and the trace-file limit are read
 * during the build. Further tests cover the trace-file size check, catalogue builders that add
 * elements after the standard ones, errors raised halfway, and a second build on the same model.
 */
#include "datamodel/model_building.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "datamodel/element_creation.h"
#include "framework/communication_manager.h"
#include "framework/language_dictionary.h"
#include "model_test_support.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

namespace fs = std::filesystem;
using datamodel::DataElementRef;
using platform::Variant;

// One language and no entries: enough for the dictionary load to yield a document, which is what
// the CreateModel tests look for.
constexpr const char* kEmptyDictionary =
    R"(<DTMDictionary><Language id="9" name="English"/></DTMDictionary>)";

// Keeps the container's iteration order, so comparing the result with a list checks the order as
// well as the names.
std::vector<std::string> Names(const framework::Parameters& p) {
    std::vector<std::string> names;
    for (const auto& e : p) names.push_back(e->IPrivateDataElement_Name());
    return names;
}

// Dereferences each entry without a null check. The catalogue test relies on this: the null it
// puts into the collection must be gone before the names are read.
std::vector<std::string> Names(const platform::Collection<framework::DataElementPtr>& units) {
    std::vector<std::string> names;
    for (const auto& e : units) names.push_back(e->IPrivateDataElement_Name());
    return names;
}

// Joins the three numbers with dots, so 1, 2 and 3 give "1.2.3". Reading them from platform::App()
// keeps the expected VersionNr right when the application's version changes.
std::string Version() {
    const platform::ComponentInfo& app = platform::App();
    return std::to_string(app.Major) + "." + std::to_string(app.Minor) + "." +
           std::to_string(app.Revision);
}

class ModelBuildingTest : public ::testing::Test {
  protected:
    // Runs before each test body, so a model built there finds both files. A test that needs other
    // settings overwrites the INI file before it calls CreateModel.
    ModelBuildingTest() {
        Folder.WriteIni("[TimeCritical]\nTrace=Off\n");
        Folder.WriteDictionary(kEmptyDictionary);
    }

    // GoogleTest makes a new fixture object for each test, so INI texts and trace files written by
    // one test do not carry over to the next.
    TempComponentFolder Folder;
};

// --- Standard elements ------------------------------------------------------------------------

TEST_F(ModelBuildingTest, StandardElementsComeInTheirFixedOrder) {
    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);

    // The order is part of the contract: a new standard element has to be entered here at the
    // place where the build adds it.
    std::vector<std::string> expected = {"~/Tag",
                                         "~/Address",
                                         "DataStatus",
                                         "CommStatus",
                                         "DevState",
                                         "OptParList",
                                         "IsMethodRunning",
                                         "VersionNr",
                                         "DeviceBusyRetries",
                                         "UsedStyleGuide",
                                         "UC000/",
                                         "UC000/ManuId",
                                         "UC000/DevTypeId",
                                         "UC000/Preambles",
                                         "UC000/UCRev",
                                         "UC000/SCRev",
                                         "UC000/SoftRev",
                                         "UC000/HardRev",
                                         "UC000/DevIdNum",
                                         "HardRevStr",
                                         "UC006",
                                         "CC059",
                                         "UC012"};
    // Each record adds three names in a row: the record itself with a trailing slash, its header,
    // and the value element, which repeats the record's name. "p14008_32_hart_date" gives
    // "p14008_32_hart_date/", "p14008_32_hart_date/header" and
    // "p14008_32_hart_date/p14008_32_hart_date".
    for (const char* record :
         {"p14004_32_hart_tag", "p24736_32_rs485_userapplicationname", "p15414_32_ui8_tagdescrx0x",
          "p19470_28_ff_tag", "p14006_32_hart_description", "p14008_32_hart_date",
          "p14007_32_hart_final_assembly_nr"}) {
        const std::string path = std::string(record) + "/";
        expected.insert(expected.end(), {path, path + "header", path + record});
    }
    // CC042 closes the list because this context has no catalogue builders. With builders, their
    // elements follow it, as the catalogue test shows.
    expected.insert(
        expected.end(),
        {"CC048/", "CC048/Additional_Status", "CC048_Over_GDC/", "CC048_Over_GDC/header",
         "CC048_Over_GDC/Additional_Status", "ReadOverGDCOrHART", "Calib/CC040.1", "Calib/CC040.2",
         "Calib/CC040.3", "Calib/CC045", "Calib/CC046", "CC038", "CC042"});
    // Compares the whole list, so a missing, additional or moved element fails even if the tables
    // below do not mention it.
    EXPECT_EQ(Names(m.Params()), expected);
}

TEST_F(ModelBuildingTest, StandardElementsCarryTheirTypesModesFlagsAndAddressing) {
    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);

    // In the command and position columns -1 marks an unset value, because 0 is in real use:
    // UC000/ManuId is read with command 0 at position 1. The single WritePos column serves both
    // the request and the response position.
    struct Row {
        const char* Name;
        int32_t Type, Length, Mode, Flags;
        int ReadCmd, ReadPos, WriteCmd, WritePos;
        int Level, Control;
        Variant Initial;
    };
    // Expected value of elements that start without one, such as the group "UC000/" or the byte
    // array OptParList. An empty Variant differs from a zero or an empty string here, since the
    // type is compared too.
    const Variant E;  // Empty
    // clang-format off
    const Row rows[] = {
        {"~/Tag",              14, 10, 144,      0, -1, -1, -1, -1, 1, 1, Variant("HART TAG")},
        {"~/Address",           2,  1, 144,      0, -1, -1, -1, -1, 2, 3, Variant(int16_t{0})},
        {"DataStatus",          2,  1,   0,      1, -1, -1, -1, -1, 1, 1, Variant(int16_t{0})},
        {"CommStatus",         10,  1,   0,      1, -1, -1, -1, -1, 1, 1, Variant(false)},
        {"DevState",            2,  1, 0x100080, 1, -1, -1, -1, -1, 1, 4, Variant(int16_t{0})},
        {"OptParList",          1,  8, 144,      0, -1, -1, -1, -1, 1, 4, E},
        {"IsMethodRunning",    10,  1,   0,      0, -1, -1, -1, -1, 1, 1, Variant(false)},
        {"VersionNr",          14, 10, 144,      0, -1, -1, -1, -1, 1, 1, Variant(Version())},
        {"UC000/",              0,  0,   1,      0,  0, -1, -1, -1, 1, 1, E},
        {"UC000/ManuId",        2,  1, 144,      1,  0,  1, -1, -1, 1, 1, Variant(int16_t{0})},
        {"UC000/Preambles",     2,  1, 144,      1,  0,  3, -1, -1, 1, 1, Variant(int16_t{5})},
        {"UC000/UCRev",         2,  1, 144,      1,  0,  4, -1, -1, 1, 1, Variant(int16_t{5})},
        {"UC000/HardRev",       2,  1,  16,      1,  0,  7, -1, -1, 1, 1, Variant(int16_t{0})},
        {"UC000/DevIdNum",      4,  3, 144,      1,  0,  9, -1, -1, 1, 1, Variant(int16_t{0})},
        {"HardRevStr",         14, 10, 144,      1, -1, -1, -1, -1, 1, 1, Variant("")},
        {"UC006",               2,  1,   4,      0, -1, -1,  6,  0, 2, 1, Variant(int16_t{0})},
        {"CC059",               2,  1,  18,      0, -1, -1, 59,  0, 2, 1, Variant(int16_t{5})},
        {"UC012",              14, 32, 211,      0, 12,  0, 17,  0, 1, 1, Variant("HART MESSAGE")},
        {"p14004_32_hart_tag/p14004_32_hart_tag",
                               14,  8, 144,      0, 128, 5, 128, 5, 2, 1, Variant("HART TAG")},
        {"p24736_32_rs485_userapplicationname/p24736_32_rs485_userapplicationname",
                               14, 16, 144,      0, 128, 5, 128, 5, 2, 1, Variant("TQZ410 TAG")},
        {"p15414_32_ui8_tagdescrx0x/p15414_32_ui8_tagdescrx0x",
                               14, 32, 144,      0, 128, 5, 128, 5, 2, 1, Variant(std::string(32, ' '))},
        {"p19470_28_ff_tag/p19470_28_ff_tag",
                               14, 32, 144,      1, 128, 5, -1, -1, 1, 1, Variant("")},
        {"p14006_32_hart_description/p14006_32_hart_description",
                               14, 16, 144,      0, 128, 5, 128, 5, 2, 1, Variant("HART DESCRIPTION")},
        {"p14007_32_hart_final_assembly_nr/p14007_32_hart_final_assembly_nr",
                                4,  3, 144,      0, 128, 5, 128, 5, 2, 1, Variant(int16_t{0})},
        {"CC048/",              0,  0,   4,      0, 48,  0, -1, -1, 1, 1, E},
        {"CC048/Additional_Status",
                                1, 25, 0x80,     1, 48,  0, -1, -1, 1, 1, E},
        {"CC048_Over_GDC/Additional_Status",
                                1, 15, 0x80,     1, 128, 5, -1, -1, 1, 1, E},
        {"ReadOverGDCOrHART",   2,  1, 144,      0, -1, -1, -1, -1, 1, 3, Variant(int16_t{0})},
        {"Calib/CC040.1",       8,  4,  20,      0, -1, -1, 40,  0, 2, 1, Variant(4.0F)},
        {"Calib/CC046",         8,  4,  20,      0, -1, -1, 46,  0, 2, 1, Variant(20.0F)},
        {"CC038",               0,  0,   4,      0, -1, -1, 38, -1, 2, 1, E},
        {"CC042",               0,  0,   4,      0, -1, -1, 42, -1, 2, 1, E},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Adds the element name to each failure message; without it a failed comparison in the
        // loop would not tell which row it belongs to.
        SCOPED_TRACE(row.Name);
        const DataElementRef e = m.Element(row.Name);
        // ASSERT rather than EXPECT, because the checks below dereference the element; a wrong
        // name ends the test here instead of crashing it.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ValueType, row.Type);
        EXPECT_EQ(e->ValueTypeLength, row.Length);
        // The table mixes decimal and hexadecimal modes: 144 is 0x90, and 0x80 is 128.
        EXPECT_EQ(e->ElementMode, row.Mode);
        EXPECT_EQ(e->StatusFlags(), row.Flags);
        EXPECT_EQ(e->HARTParamReadCommand, row.ReadCmd);
        EXPECT_EQ(e->ReadResponsePosition, row.ReadPos);
        EXPECT_EQ(e->HARTParamWriteCommand, row.WriteCmd);
        EXPECT_EQ(e->WriteRequestPosition, row.WritePos);
        // Request and response share one expected position: UC012 must have 0 for both, CC038 must
        // have -1 for both.
        EXPECT_EQ(e->WriteResponsePosition, row.WritePos);
        EXPECT_EQ(e->RequiredUserLevel, row.Level);
        EXPECT_EQ(e->ControlType(), row.Control);
        EXPECT_TRUE(platform::VariantsEqual(e->InitialValue, row.Initial));
        // Pins the Variant's subtype besides its value, so an int16_t 5 cannot turn into a wider
        // integer 5 unnoticed, whatever VariantsEqual accepts as equal.
        EXPECT_EQ(e->InitialValue.VarType(), row.Initial.VarType());
        EXPECT_TRUE(e->Validity());
    }

    // Sixteen pairs separated by "|", running from 0 to 15, with the same number on both sides of
    // the colon.
    EXPECT_EQ(m.Element("~/Address")->ValueList(),
              "0:0|1:1|2:2|3:3|4:4|5:5|6:6|7:7|8:8|9:9|10:10|11:11|12:12|13:13|14:14|15:15");
    // These coding properties have no column in the table, so they are checked one by one. The two
    // text tags must be unpacked, while the three-byte final assembly number must be packed.
    EXPECT_TRUE(m.Element("DevState")->bBitEncoding);
    EXPECT_FALSE(m.Element("p14004_32_hart_tag/p14004_32_hart_tag")->bPackedCoding);
    EXPECT_FALSE(m.Element("p19470_28_ff_tag/p19470_28_ff_tag")->bPackedCoding);
    EXPECT_TRUE(m.Element("p14007_32_hart_final_assembly_nr/p14007_32_hart_final_assembly_nr")
                    ->bPackedCoding);
}

TEST_F(ModelBuildingTest, RecordsAddressTheirObjects) {
    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);

    struct Row {
        const char* Record;
        int32_t Mode;
        std::vector<uint8_t> Header;
    };
    // The first two header bytes of the p records are the number in the record's name, high byte
    // first: 0x36, 0xB4 is 54 * 256 + 180 = 14004, and 0x4C, 0x0E is 19470.
    const Row rows[] = {
        {"p14004_32_hart_tag/", 3, {0x36, 0xB4, 33, 0, 0}},
        {"p24736_32_rs485_userapplicationname/", 3, {0x60, 0xA0, 33, 0, 0}},
        {"p19470_28_ff_tag/", 1, {0x4C, 0x0E, 29, 0, 0}},
        {"p14008_32_hart_date/", 3, {0x36, 0xB8, 33, 0, 0}},
        {"CC048_Over_GDC/", 1, {0x7F, 0xFD, 29, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Record);
        // Mode 3 belongs to records such as p14004, whose value element has a write command in the
        // table of the previous test. The value elements of p19470 and CC048_Over_GDC have a read
        // command alone, and their records carry mode 1.
        EXPECT_EQ(m.Element(row.Record)->ElementMode, row.Mode);
        // Record already ends in a slash, so appending "header" gives the full element name.
        EXPECT_EQ(m.Element(std::string(row.Record) + "header")->InitialValue.BytesRef().Items,
                  row.Header);
    }
}

TEST_F(ModelBuildingTest, CalibrationElementsHaveRangesInMilliampere) {
    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);

    struct Row {
        const char* Name;
        double Min, Max;
        int Unit;
    };
    const Row rows[] = {{"Calib/CC040.1", 4, 20, 39}, {"Calib/CC040.2", 4, 20, 39},
                        {"Calib/CC040.3", 0, 25, 0},  {"Calib/CC045", 0, 25, 39},
                        {"Calib/CC046", 0, 40, 39},   {"CC059", 2, 20, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const DataElementRef e = m.Element(row.Name);
        Variant lo, hi;
        // Stops the test if there is no first range, because lo and hi would then hold nothing
        // worth comparing.
        ASSERT_TRUE(e->GetRange(0, lo, hi));
        EXPECT_EQ(platform::CDbl(lo), row.Min);
        EXPECT_EQ(platform::CDbl(hi), row.Max);
        // Index 1 must fail: together with the check above this means that each of these elements
        // has exactly one range.
        EXPECT_FALSE(e->GetRange(1, lo, hi));
        EXPECT_EQ(e->nInitUnit, row.Unit);
    }
    // CDbl in the loop hides the type in which the limits are stored, so one element is read again
    // to make sure that they are doubles.
    Variant lo, hi;
    m.Element("Calib/CC046")->GetRange(0, lo, hi);
    EXPECT_EQ(lo.VarType(), platform::vbDouble);
}

TEST_F(ModelBuildingTest, HartDateStartsAtTodaysDate) {
    // A fixed afternoon time makes the expected date independent of the day the test runs, and the
    // non-zero time of day shows whether the build drops it.
    auto clock =
        std::make_shared<platform::ManualClock>(platform::DateSerialTime(2026, 5, 17, 13, 45));
    platform::EventLoop loop(clock);
    // The loop with the manual clock must be current before CreateModel runs, since the start date
    // is taken during the build. Being declared after the loop, this scope also ends before the
    // loop is destroyed.
    platform::EventLoop::ScopedCurrent current(loop);
    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);

    const Variant date = m.Element("p14008_32_hart_date/p14008_32_hart_date")->InitialValue;
    EXPECT_EQ(date.VarType(), platform::vbDate);
    // A date counts in days with the time as a fraction. 13:45 would add about 0.573, so equality
    // with midnight of the same day proves that the time part was cut off.
    EXPECT_EQ(platform::CDbl(date), platform::DateSerialTime(2026, 5, 17));
}

// --- Extra units -------------------------------------------------------------------------------

TEST_F(ModelBuildingTest, ExtraUnitsConvertWithTheirFactors) {
    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    // The table exists after CreateModel and not before. The reference stays valid while the model
    // keeps this table; a second CreateModel would put another in its place.
    const framework::HartUnits& units = *m.Model->HartUnitsTable();

    struct Row {
        int32_t Code;
        const char* Text;
        double Value;
        int32_t FromCode;  // a unit of the common table
        double Expected;   // Value, in Code
    };
    // Each value is given in the common unit and expected in the added one: 7200 kg/h divided by
    // 3600 is 2 kg/s, and 1.5 s is 1500 ms. The text of code 248 is UTF-8, in which the
    // superscript three takes two bytes.
    const Row rows[] = {
        {240, "mg", 2, 61, 2000000},           // kg
        {241, "ml", 0.5, 43, 500000},          // m3
        {243, "S/m", 10, 66, 1},               // mS/cm
        {249, "ms", 1.5, 51, 1500},            // s
        {180, "A", 250, 39, 0.25},             // mA
        {90, "SG", 1000, 92, 1.0018},          // kg/m3
        {245, "hl/s", 1, 28, 10},              // m3/s
        {247, "kg/s", 7200, 75, 2},            // kg/h
        {242, "hl", 3, 43, 30},                // m3
        {244, "kg", 4, 61, 4},                 // kg
        {248, "kg/m\xC2\xB3", 1.5, 91, 1500},  // g/cm3
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Code);
        EXPECT_EQ(units.UnitText(row.Code), row.Text);
        // The tolerance is relative, because the results range from 0.25 to 2000000: for the
        // latter it allows a difference of 0.002, while a fixed limit would be too loose for the
        // small values or too tight for the large ones.
        EXPECT_NEAR(units.Convert(row.Value, row.FromCode, row.Code), row.Expected,
                    std::abs(row.Expected) * 1e-9);
        // Converts the expected result back, so a factor that is right in one direction and wrong
        // in the other is found.
        EXPECT_NEAR(units.Convert(row.Expected, row.Code, row.FromCode), row.Value,
                    std::abs(row.Value) * 1e-9);
    }
}

// --- Settings from the INI file ---------------------------------------------------------------

TEST_F(ModelBuildingTest, SettingElementsFollowTheIniFile) {
    struct Row {
        const char* Ini;
        int StyleGuide;
        const char* BusyRetries;
    };
    // The style guide name is compared as a whole and without regard to case: "velmor" and
    // "VelMor" give 1, "VELMOR2" gives 0. A missing key gives 0 for the style guide and an empty
    // string for the retries.
    const Row rows[] = {
        {"[DTMOptions]\nDisplayStyleGuide=VELMOR\n[TimeCritical]\nDeviceBusyRetries=6\n", 1, "6"},
        {"[DTMOptions]\nDisplayStyleGuide=velmor\n", 1, ""},
        {"[DTMOptions]\nDisplayStyleGuide=VelMor\n[TimeCritical]\nDeviceBusyRetries=abc\n", 1,
         "abc"},
        {"[DTMOptions]\nDisplayStyleGuide=FDT\n", 0, ""},
        {"[DTMOptions]\nDisplayStyleGuide=VELMOR2\n", 0, ""},
        {"", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Ini);
        // Replaces the fixture's INI text before the build. The context is made anew for each row,
        // so no setting of the previous row can remain.
        Folder.WriteIni(row.Ini);
        ModelContext m;
        m.Model->IPrivateDataModel_CreateModel(*m.Context);

        const DataElementRef style = m.Element("UsedStyleGuide");
        EXPECT_EQ(platform::CLng(style->InitialValue), row.StyleGuide);
        EXPECT_EQ(style->ValueType, 2);
        EXPECT_EQ(style->ElementMode, 144);
        EXPECT_EQ(style->ControlType(), 3);

        const DataElementRef retries = m.Element("DeviceBusyRetries");
        // The retries setting is taken over as raw text, with no conversion or check during the
        // build: "6" stays a string and "abc" comes through unchanged, although the element's
        // ValueType is 4 and not the 14 used for the text elements.
        EXPECT_EQ(retries->InitialValue.VarType(), platform::vbString);
        EXPECT_EQ(platform::CStr(retries->InitialValue), row.BusyRetries);
        EXPECT_EQ(retries->ValueType, 4);
        EXPECT_EQ(retries->ValueTypeLength, 3);
        EXPECT_EQ(retries->ElementMode, 0);
    }
}

// --- Trace-file size check --------------------------------------------------------------------

TEST(TraceFileLimitTest, ConvertsTheSettingToBytes) {
    struct Row {
        const char* Setting;
        int64_t Bytes;
    };
    // A megabyte is 1000000 bytes here, and the limit is capped at 1000 of them, even for a
    // setting whose product would not fit into int64_t. Text that is not a number as a whole gives
    // 0, so "12abc" is not read as 12, while surrounding blanks are accepted. Halves round to the
    // even number: 2.5 becomes 2 and 3.5 becomes 4. Negative values are kept.
    const Row rows[] = {
        {"5", 5000000},
        {"1000", 1000000000},
        {"5000", 1000000000},
        {"99999999999999", 1000000000},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"0", 0},
        {"-3", -3000000},
        {"2.5", 2000000},
        {"3.5", 4000000},
        {" 7 ", 7000000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Setting);
        EXPECT_EQ(datamodel::TraceFileLimitBytes(row.Setting), row.Bytes);
    }
}

TEST_F(ModelBuildingTest, TraceFileLargerThanTheLimitIsDeleted) {
    struct Row {
        const char* Ini;
        uintmax_t Size;
        bool Deleted;
    };
    // The file goes only if it is larger than the limit, so exactly 5000000 bytes survive a
    // setting of 5. A missing or non-numeric setting means a limit of 0, which deletes a file of
    // one byte but keeps an empty one. With -1 the limit is -1000000, and even an empty file is
    // deleted.
    const Row rows[] = {
        {"[TimeCritical]\nTraceFileSizeInMB=5\n", 5000001, true},
        {"[TimeCritical]\nTraceFileSizeInMB=5\n", 5000000, false},
        {"[TimeCritical]\nTraceFileSizeInMB=5000\n", 1000000000, false},
        {"[TimeCritical]\nTraceFileSizeInMB=5000\n", 1000000001, true},
        {"", 1, true},
        {"", 0, false},
        {"[TimeCritical]\nTraceFileSizeInMB=many\n", 1, true},
        {"[TimeCritical]\nTraceFileSizeInMB=-1\n", 0, true},
    };
    // CheckTraceFileSize takes the INI path directly, so this has to be the file that
    // Folder.WriteIni writes.
    const fs::path ini = Folder.Path() / "Resources" / "DTM.ini";
    const fs::path trace = Folder.Path() / "TraceInfoFile.txt";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Ini) + " size " + std::to_string(row.Size));
        Folder.WriteIni(row.Ini);
        // Creates the file again, since the row before may have deleted it and resize_file needs
        // an existing file. Closing it at once leaves no open handle that could hinder the
        // resizing or the deletion.
        std::ofstream(trace, std::ios::binary).close();
        fs::resize_file(trace, row.Size);  // sparse: no real gigabyte is written

        datamodel::CheckTraceFileSize(ini, trace);
        EXPECT_EQ(!fs::exists(trace), row.Deleted);
    }
    // Makes sure that the file is absent whatever the last row left behind; fs::remove reports no
    // error if there is nothing to remove.
    fs::remove(trace);
    datamodel::CheckTraceFileSize(ini, trace);  // no file: nothing to do, nothing created
    EXPECT_FALSE(fs::exists(trace));
}

TEST_F(ModelBuildingTest, ModelCreationRunsTheTraceFileCheck) {
    Folder.WriteIni("[TimeCritical]\nTrace=Off\nTraceFileSizeInMB=1\n");
    const fs::path trace = Folder.Path() / "TraceInfoFile.txt";
    std::ofstream(trace, std::ios::binary).close();
    // One byte above the limit of 1 MB, the smallest size that must be deleted. The file has to be
    // there before CreateModel, which runs the check.
    fs::resize_file(trace, 1000001);

    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    EXPECT_FALSE(fs::exists(trace));
}

// --- Catalogue builders and the unit collection -----------------------------------------------

// A tiny catalogue: two unit elements around a plain one in the first half, one in the second.
struct FakeCatalogue {
    // One entry for each builder call, holding the builder's number and the name of the last
    // element at that moment. This shows the order of the two halves and also what had been built
    // before each.
    std::vector<std::string> Calls;

    // The lambdas capture this, so the catalogue must stay at its address and outlive the context
    // that holds them; the test therefore declares it before the context.
    datamodel::CatalogueBuilders Builders() {
        return {[this](framework::DTMContext& c) {
                    Calls.push_back("1 after " + LastName(c));
                    framework::Parameters& p = *c.Parameters();
                    datamodel::CreateDataElement(p, "UnitA", Variant(int16_t{61}), 2, -1)
                        ->SetIsUnit(true);
                    // Left without the unit mark, so it must not turn up in the unit collection
                    // although it stands between two elements that do.
                    datamodel::CreateDataElement(p, "Plain", Variant(int16_t{0}), 2, -1);
                    datamodel::CreateDataElement(p, "UnitB", Variant(int16_t{75}), 2, -1)
                        ->SetIsUnit(true);
                },
                [this](framework::DTMContext& c) {
                    Calls.push_back("2 after " + LastName(c));
                    datamodel::CreateDataElement(*c.Parameters(), "UnitC", Variant(int16_t{32}), 2,
                                                 -1)
                        ->SetIsUnit(true);
                }};
    }
    // Returns an empty string for an empty container, where back() would be undefined.
    static std::string LastName(framework::DTMContext& c) {
        const auto all = c.Parameters()->Snapshot();
        return all.empty() ? "" : all.back()->IPrivateDataElement_Name();
    }
};

TEST_F(ModelBuildingTest, CataloguesRunAfterTheStandardElementsAndUnitsAreCollected) {
    FakeCatalogue catalogue;
    ModelContext m(catalogue.Builders());
    m.State->UnitCollection.Add(nullptr);  // whatever was there before goes

    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    // CC042 is the last standard element, and UnitB is the last one made by the first builder. The
    // second builder thus runs on a container that the first has already filled.
    EXPECT_EQ(catalogue.Calls, (std::vector<std::string>{"1 after CC042", "2 after UnitB"}));
    EXPECT_EQ(Names(m.State->UnitCollection),
              (std::vector<std::string>{"UnitA", "UnitB", "UnitC"}));
    // Item counts from 1. The collection must refer to the same element object as the container,
    // so a change made through one is seen through the other.
    EXPECT_EQ(m.State->UnitCollection.Item(1), m.Params().Item("UnitA"));

    // A second build starts from an empty container and leaves no stale or doubled units.
    const size_t count = m.Params().Count();
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    EXPECT_EQ(m.Params().Count(), count);
    EXPECT_EQ(Names(m.State->UnitCollection),
              (std::vector<std::string>{"UnitA", "UnitB", "UnitC"}));
    // Compares with the container after the second build, so a unit element kept from the first
    // build would fail even though its name is the same.
    EXPECT_EQ(m.State->UnitCollection.Item(3), m.Params().Item("UnitC"));
}

TEST_F(ModelBuildingTest, ErrorsOfTheBuildReachTheCaller) {
    {
        SCOPED_TRACE("catalogue error");
        // The second builder is left empty; it is not reached, because the first one throws.
        ModelContext m({[](framework::DTMContext&) {
                            platform::RaiseError(platform::vbErrInvalidCall, "catalogue");
                        },
                        {}});
        // Switched on beforehand, so the check after the exception shows that a failed build does
        // not leave change tracking off.
        m.Params().SetTrackChanges(true);
        EXPECT_THROW(m.Model->IPrivateDataModel_CreateModel(*m.Context), platform::VbError);
        EXPECT_TRUE(m.Params().Exists("CC042"));  // the steps done so far stay done
        EXPECT_FALSE(m.Params().ModelCreated());
        EXPECT_TRUE(m.Params().TrackChanges());
    }
    {
        SCOPED_TRACE("no DTMState");
        ModelContext m;
        m.Context->SetDTMState(nullptr);
        // Catches the error by hand because its number matters as well; EXPECT_THROW would check
        // the type alone. ADD_FAILURE covers the case that nothing is thrown.
        try {
            m.Model->IPrivateDataModel_CreateModel(*m.Context);
            ADD_FAILURE() << "no error";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.Number(), platform::vbErrObjectNotSet);
        }
    }
    {
        SCOPED_TRACE("duplicate element of the catalogue");
        // DataStatus already exists as a standard element when the builder runs. Names are unique
        // in the container, so adding it again raises an error, which must pass through
        // CreateModel.
        ModelContext m({[](framework::DTMContext& c) {
                            datamodel::CreateDataElement(*c.Parameters(), "DataStatus", Variant(),
                                                         0, -1);
                        },
                        {}});
        EXPECT_THROW(m.Model->IPrivateDataModel_CreateModel(*m.Context), platform::VbError);
    }
}

TEST_F(ModelBuildingTest, BuildWithoutUnitTableRaises91) {
    ModelContext m;  // CreateModel has not made the table yet
    try {
        // Calls the build step directly and so skips the part of CreateModel that makes the unit
        // table.
        datamodel::BuildDataModel(*m.Context, {});
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.Number(), platform::vbErrObjectNotSet);
    }
    // The missing table must be noticed before the first element is added, so the failure leaves
    // no half-filled container.
    EXPECT_EQ(m.Params().Count(), 0u);
}

// --- CreateModel --------------------------------------------------------------------------------

TEST_F(ModelBuildingTest, CreateModelPreparesContainerDictionaryAndCommunication) {
    ModelContext m;
    // A non-zero start value, so the check for 0 after the build proves a reset and not just an
    // untouched default.
    m.Params().SetDataSetState(2);
    ASSERT_EQ(m.Context->Dictionary()->Document(), nullptr);
    EXPECT_EQ(m.Model->HartUnitsTable(), nullptr);
    // Before the build the two accessors differ: HartUnitsTable returns null, while HartUnits
    // raises an error.
    EXPECT_THROW(m.Model->HartUnits(), platform::VbError);

    m.Model->IPrivateDataModel_CreateModel(*m.Context);

    EXPECT_NE(m.Context->Dictionary()->Document(), nullptr);
    EXPECT_EQ(m.Params().DataSetState(), 0);
    EXPECT_TRUE(m.Params().ModelCreated());
    EXPECT_TRUE(m.Params().TrackChanges());
    // Change tracking is on after the build, yet nothing counts as modified: creating the elements
    // must not look like a change made to the data set.
    EXPECT_EQ(m.Params().DataSetModified(), 0);
    const framework::CommunicationManager& comm = *m.Context->CommunicationManager();
    // Three different numbers, so values passed in the wrong order would be noticed.
    EXPECT_EQ(comm.ConfigValueA(), 1);
    EXPECT_EQ(comm.ConfigValueB(), 2);
    EXPECT_EQ(comm.RetryCount(), 3);
    // Elements find the model's table through the context.
    EXPECT_EQ(datamodel::HartUnitsOf(*m.Context), m.Model->HartUnitsTable().get());
    EXPECT_EQ(m.Element("UC000/DevIdNum")->IPrivateDataElement_InitNew(true, *m.Context), true);
}

TEST_F(ModelBuildingTest, SecondCreateModelStartsWithANewUnitTable) {
    ModelContext m;
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    // Holding the first table keeps it alive. Otherwise the new one could be placed at the same
    // address and the comparison of the two pointers would prove nothing.
    const auto first = m.Model->HartUnitsTable();
    // Marks the first table with a unit of its own. If the second build reused the table, code 200
    // would still read "own"; code 240 shows that the added units are entered again.
    first->AddUnit(200, 1, 0, 0, "own", "mass_help");
    m.Params().Item("DataStatus")->IPrivateDataElement_SetTransientValue(Variant(int16_t{2}));

    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    EXPECT_NE(m.Model->HartUnitsTable(), first);
    EXPECT_NE(m.Model->HartUnitsTable()->UnitText(200), "own");
    EXPECT_EQ(m.Model->HartUnitsTable()->UnitText(240), "mg");
    EXPECT_TRUE(m.Element("DataStatus")->TransientValue.IsEmpty());  // a new element
}

TEST_F(ModelBuildingTest, DictionaryAlreadyLoadedIsKept) {
    ModelContext m;
    // Loads the dictionary before the build, so CreateModel meets a document that is already
    // there.
    ASSERT_TRUE(m.Context->Dictionary()->Load(*m.Context, "DTMDictionary"));
    const auto document = m.Context->Dictionary()->Document();
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    // The same document object must remain. Loading it again would put a new one in its place, and
    // the copy held in the test rules out a chance match of addresses.
    EXPECT_EQ(m.Context->Dictionary()->Document(), document);
}

}  // namespace
}  // namespace datamodel_test
