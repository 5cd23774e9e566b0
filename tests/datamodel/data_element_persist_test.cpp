#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "datamodel/device_records.h"
#include "datamodel_fixture.h"
#include "dtm/dtm_state.h"
#include "framework/xml_helpers.h"
#include "platform/property_bag.h"
#include "platform/vb_date.h"
#include "platform/xml.h"

namespace datamodel_test {
namespace {

using datamodel::AsDataElement;
using platform::PropertyBag;
using platform::Variant;

class DataElementPersistTest : public DataModelTest {
  protected:
    bool Load(datamodel::clsDataElement& e, const PropertyBag& bag) {
        return e.IPrivateDataElement_ReadFromPropBag(bag, Ctx());
    }
    bool Save(datamodel::clsDataElement& e, PropertyBag& bag) {
        return e.IPrivateDataElement_WriteToPropBag(bag, Ctx());
    }
    // The paths the load reports named after the first `from`.
    std::vector<std::string> NamedSince(size_t from) {
        const std::vector<std::string>& all = Ctx().RefusedStoredValues();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
    int32_t PersistedFlags(datamodel::clsDataElement& e) {
        PropertyBag bag;
        Save(e, bag);
        return platform::CLng(bag.ReadProperty(e.Name + ".Flags"));
    }
};

// --- Property bag ------------------------------------------------------------------------------

TEST_F(DataElementPersistTest, AllFourEntriesRoundTripThroughTheProjectFile) {
    auto flow = Create("p1_32_flow/p1_32_flow", Variant(0.0F), 8);
    flow->nInitUnit = kKgPerS;
    flow->TransientValue = Variant(12.5F);
    flow->nUnit = kKgPerH;
    flow->SetCurValueListIndex(2);
    flow->SetStatusFlag(datamodel::sfNeeded | datamodel::sfReadOnly | datamodel::sfInputOutOfRange);
    flow->SetParamOptional(true);
    flow->SetInUse(false);
    auto bytes = Create("OptParList", Variant(), 1, 8);
    bytes->TransientValue = Variant::FromBytes({10, 27});
    auto text = Create("~/Tag", Variant("HART TAG"), 14);
    text->TransientValue = Variant("TAG_1");
    auto flag = Create("IsMethodRunning", Variant(false), 10);
    flag->TransientValue = Variant(true);

    PropertyBag saved;
    for (const auto& e : {flow, bytes, text, flag}) {
        ASSERT_TRUE(Save(*e, saved));
        EXPECT_TRUE(platform::VariantsEqual(e->PersistentValue, e->TransientValue));
    }
    EXPECT_EQ(saved.Count(), 16u);
    EXPECT_EQ(saved.ReadProperty("OptParList").StringRef(), "0A1B");
    const Variant unit = saved.ReadProperty("p1_32_flow/p1_32_flow.Unit");
    EXPECT_EQ(unit.VarType(), platform::vbByte);
    EXPECT_EQ(unit.NumericValue(), kKgPerH);
    EXPECT_EQ(saved.ReadProperty("p1_32_flow/p1_32_flow.m_CurValueListIndex").VarType(),
              platform::vbLong);
    // Only the needed bit and bits 24 to 27: valid, optional, not in use.
    EXPECT_EQ(platform::CLng(saved.ReadProperty("p1_32_flow/p1_32_flow.Flags")), 0x3000008);

    // Through the file format and into a fresh model.
    const auto reread = PropertyBag::FromXml(saved.ToXml());
    ASSERT_TRUE(reread.has_value());
    for (const auto& e : {flow, bytes, text, flag}) {
        const Variant before = e->TransientValue;
        const uint8_t unitBefore = e->nUnit;
        ASSERT_TRUE(e->IPrivateDataElement_InitNew(true, Ctx()));
        e->ClearStatusFlag(datamodel::sfNeeded);
        ASSERT_TRUE(Load(*e, *reread));
        EXPECT_TRUE(platform::VariantsEqual(e->TransientValue, before)) << e->Name;
        EXPECT_EQ(e->TransientValue.VarType(), before.VarType()) << e->Name;
        EXPECT_TRUE(platform::VariantsEqual(e->PersistentValue, before)) << e->Name;
        EXPECT_EQ(e->nUnit, unitBefore) << e->Name;
    }
    EXPECT_EQ(flow->CurValueListIndex(), 2);
    // The needed bit returns; read-only stays as it was; no error survives a load.
    EXPECT_EQ(flow->StatusFlags(), datamodel::sfNeeded | datamodel::sfReadOnly);
    EXPECT_TRUE(flow->ParamOptional());
    EXPECT_FALSE(flow->InUse());
}

// A list the converter gave is kept beside the value and comes back with it; a data set that
// holds none (a new one, a file without the entry) knows no list of the converter's.
TEST_F(DataElementPersistTest, AListTheConverterGaveRoundTripsThroughTheProjectFile) {
    // The display language index: the one element whose file entry may hold such a list.
    const std::string path = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
    const std::string listEntry = path + ".DeviceValueList";
    auto e = Create(path, Variant(int16_t{0}), 2);
    e->SetValueList("0:Display language 0|1:Display language 1");
    e->SetDeviceValueList(Ctx(), " 0:English| 1:German");
    e->TransientValue = Variant(int16_t{1});
    PropertyBag saved;
    ASSERT_TRUE(Save(*e, saved));
    EXPECT_EQ(saved.Count(), 5u);
    const auto reread = PropertyBag::FromXml(saved.ToXml());
    ASSERT_TRUE(reread.has_value());

    ASSERT_TRUE(e->IPrivateDataElement_InitNew(true, Ctx()));
    EXPECT_FALSE(e->HoldsDeviceValueList());
    ASSERT_TRUE(Load(*e, *reread));
    EXPECT_TRUE(e->HoldsDeviceValueList());
    EXPECT_EQ(e->ValueList(), " 0:English| 1:German");
    EXPECT_EQ(e->GetDisplayValue(e->TransientValue, Ctx()), "German");

    // An entry that is no text is named in the load's report and gives no list.
    PropertyBag damaged = *reread;
    damaged.WriteProperty(listEntry, Variant(int32_t{7}));
    const size_t reported = Ctx().RefusedStoredValues().size();
    ASSERT_TRUE(Load(*e, damaged));
    EXPECT_FALSE(e->HoldsDeviceValueList());
    EXPECT_EQ(NamedSince(reported), std::vector<std::string>{listEntry});
    PropertyBag again;
    ASSERT_TRUE(Save(*e, again));
    EXPECT_FALSE(again.Contains(listEntry));
}

// A user unit's factor's ".DeclinedFactor" (the converter's number the factor declined) is taken
// where it holds a number no conversion can use, read back from the file's text; any other
// entry is named in the load's report.
TEST_F(DataElementPersistTest, ADeclinedFactorEntryIsTakenOnlyAsANumberNoConversionCanUse) {
    const std::string path = "p32389_32_factor/p32389_32_factor";
    const std::string entry = path + ".DeclinedFactor";
    auto e = Create(path, Variant(10.0F), 8);
    e->bAboveZero = true;
    const struct {
        const char* name;
        Variant value;
        bool refused;
    } cases[] = {
        {"NaN", Variant(std::numeric_limits<float>::quiet_NaN()), false},
        {"-infinity", Variant(-std::numeric_limits<float>::infinity()), false},
        {"a denormal", Variant(std::numeric_limits<float>::denorm_min()), false},
        {"0", Variant(0.0F), false},
        {"a usable 5", Variant(5.0F), true},
        {"a text", Variant("nan"), true},
        {"a Long 0", Variant(int32_t{0}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyBag bag;
        bag.WriteProperty(path, Variant(10.0F));
        bag.WriteProperty(entry, c.value);
        const auto reread = PropertyBag::FromXml(bag.ToXml());
        ASSERT_TRUE(reread.has_value());
        const size_t reported = Ctx().RefusedStoredValues().size();
        ASSERT_TRUE(Load(*e, *reread));
        EXPECT_EQ(NamedSince(reported),
                  c.refused ? std::vector<std::string>{entry} : std::vector<std::string>{});
        EXPECT_EQ(platform::CSng(e->TransientValue), 10.0F);
    }
}

TEST_F(DataElementPersistTest, MissingEntriesGiveTheDefaults) {
    auto e = Create("new", Variant(int16_t{4}), 5);
    e->nInitUnit = kKgPerS;
    e->nUnit = kKgPerH;
    e->TransientValue = Variant(int16_t{9});
    e->SetValidity(false);
    e->SetParamOptional(true);
    e->SetStatusFlag(datamodel::sfNeeded);
    ASSERT_TRUE(Load(*e, PropertyBag()));
    EXPECT_EQ(e->TransientValue.NumericValue(), 4);
    EXPECT_TRUE(e->PersistentValue.IsEmpty());
    EXPECT_EQ(e->nUnit, kKgPerS);
    EXPECT_EQ(e->CurValueListIndex(), -1);
    EXPECT_TRUE(e->Validity());
    EXPECT_FALSE(e->ParamOptional());
    EXPECT_TRUE(e->InUse());
    EXPECT_EQ(e->StatusFlags(), 0);
}

TEST_F(DataElementPersistTest, StoredValueKinds) {
    const struct {
        const char* name;
        int32_t type;
        Variant stored;
        Variant initial;
        Variant expected;
        bool persistentSet;
    } cases[] = {
        {"numeric empty text", 9, Variant(""), Variant(1.0), Variant(), true},
        {"text empty text", 14, Variant(""), Variant("x"), Variant(""), true},
        {"bytes hex", 1, Variant("0a1B"), Variant(), Variant::FromBytes({10, 27}), true},
        {"bytes not hex", 1, Variant("zz"), Variant::FromBytes({1}), Variant::FromBytes({1}),
         false},
        {"bytes empty text", 1, Variant(""), Variant::FromBytes({1}), Variant(), true},
        {"bytes as bytes", 1, Variant::FromBytes({5}), Variant(), Variant::FromBytes({5}), true},
        {"other subtype kept", 10, Variant(int16_t{3}), Variant(false), Variant(int16_t{3}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Create(c.name, c.initial, c.type, c.type == 1 ? 2 : -1);
        PropertyBag bag;
        bag.WriteProperty(c.name, c.stored);
        ASSERT_TRUE(Load(*e, bag));
        EXPECT_TRUE(platform::VariantsEqual(e->TransientValue, c.expected));
        EXPECT_EQ(e->TransientValue.VarType(), c.expected.VarType());
        if (c.persistentSet) {
            EXPECT_TRUE(platform::VariantsEqual(e->PersistentValue, e->TransientValue));
        } else {
            EXPECT_TRUE(e->PersistentValue.IsEmpty());
        }
    }
}

TEST_F(DataElementPersistTest, StoredUnitAndFlags) {
    auto e = Create("u", Variant(1.0), 9);
    e->nInitUnit = kKgPerS;
    // A unit entry that names no unit is refused with the value it qualifies: both take the
    // initial ones, the path is reported, and the other entries and the load go on.
    const struct {
        Variant unit;
        bool refused;
        uint8_t expected;
    } units[] = {{Variant("kg/h"), false, kKgPerH},      {Variant(""), false, kKgPerS},
                 {Variant(int16_t{78}), false, kTPerH},  {Variant(78), false, kKgPerS},
                 {Variant("#246"), false, 246},          {Variant("no unit"), true, kKgPerS},
                 {Variant(int16_t{300}), true, kKgPerS}, {Variant(int16_t{-1}), true, kKgPerS}};
    for (const auto& c : units) {
        SCOPED_TRACE(platform::TypeName(c.unit) + " " + platform::CStr(c.unit));
        PropertyBag bag;
        bag.WriteProperty("u", Variant(2.0));
        bag.WriteProperty("u.Unit", c.unit);
        bag.WriteProperty("u.m_CurValueListIndex", Variant(3));
        e->SetCurValueListIndex(0);
        const size_t reported = Ctx().RefusedStoredValues().size();
        EXPECT_TRUE(Load(*e, bag));
        EXPECT_EQ(e->nUnit, c.expected);
        EXPECT_EQ(platform::CDbl(e->TransientValue), c.refused ? 1.0 : 2.0);
        EXPECT_EQ(e->CurValueListIndex(), 3);
        EXPECT_EQ(NamedSince(reported),
                  c.refused ? std::vector<std::string>{"u"} : std::vector<std::string>{});
    }

    // A flags or list-index entry that is no number keeps its default and is named.
    for (const char* entry : {"u.Flags", "u.m_CurValueListIndex"}) {
        SCOPED_TRACE(entry);
        PropertyBag bag;
        bag.WriteProperty("u", Variant(2.0));
        bag.WriteProperty(entry, Variant("abc"));
        const size_t reported = Ctx().RefusedStoredValues().size();
        EXPECT_TRUE(Load(*e, bag));
        EXPECT_EQ(platform::CDbl(e->TransientValue), 2.0);
        EXPECT_EQ(e->CurValueListIndex(), -1);
        EXPECT_EQ(PersistedFlags(*e), datamodel::sfPersistedDefault);
        EXPECT_EQ(NamedSince(reported), std::vector<std::string>{entry});
    }

    PropertyBag bag;
    bag.WriteProperty("u.Flags", Variant(0x1000000));
    ASSERT_TRUE(Load(*e, bag));
    EXPECT_TRUE(e->Validity());
    EXPECT_FALSE(e->ParamOptional());
    EXPECT_TRUE(e->InUse());  // not optional, although the stored in-use bit is clear
    EXPECT_EQ(PersistedFlags(*e), 0x1000000);

    e->SetStatusFlag(datamodel::sfDynamic | datamodel::sfInputNotANumber);
    bag.WriteProperty("u.Flags", Variant(static_cast<int32_t>(0xFFFFFFFF)));
    ASSERT_TRUE(Load(*e, bag));
    EXPECT_EQ(e->StatusFlags(), datamodel::sfDynamic | datamodel::sfNeeded);
    EXPECT_EQ(PersistedFlags(*e), 0xF000008);  // the kept bit 27 survives a save
}

// A number outside its range opens as the save left it: found without an input error (the
// converter's, as an upload takes it), the save notes it and the load keeps it unmarked; a file
// without the note (an earlier version's, an edited entry) and a value saved marked open
// marked; a value in range drops a note the file held. A refused entry saves as the file held
// its value, unit and note.
TEST_F(DataElementPersistTest, AValueOutsideItsRangeOpensAsTheSaveLeftIt) {
    auto e = Create("p", Variant(4.0F), 8);
    e->SetRange(0, Variant(3.6F), Variant(5.5F));
    const struct {
        const char* name;
        Variant value;
        datamodel::StatusFlagValue flags;  // the element's before the save
        bool noted;
    } cases[] = {
        {"outside, unmarked", Variant(5.8F), 0, true},
        {"outside, marked", Variant(5.9F), datamodel::sfInputOutOfRange, false},
        {"in range", Variant(4.2F), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyBag bag;
        bag.WriteProperty("p.OutOfRangeKept", Variant(true));  // from an earlier save
        e->TransientValue = c.value;
        // Unmarked outside its range: the converter's own number.
        e->DeviceValue = c.flags == 0 ? c.value : Variant();
        ASSERT_EQ(e->StatusFlags() & datamodel::sfInputErrorMask, c.flags);
        ASSERT_TRUE(Save(*e, bag));
        EXPECT_EQ(bag.Contains("p.OutOfRangeKept"), c.noted);
        e->DeviceValue = Variant();
        ASSERT_TRUE(Load(*e, bag));
        EXPECT_EQ(e->StatusFlags() & datamodel::sfInputErrorMask, c.flags);
        EXPECT_FLOAT_EQ(static_cast<float>(e->TransientValue.NumericValue()),
                        static_cast<float>(c.value.NumericValue()));
    }
    // A file opened and saved again keeps its note: the converter's number, and an entry the
    // load refuses (its stand-in writes the value, unit and note entries back as the file held
    // them). A note other than True (an edited entry) cannot tell whose the number is: the
    // value is refused with it.
    e->nInitUnit = kMilliAmpere;
    auto unit = Create("p_unit", Variant(uint8_t{kMilliAmpere}), datamodel::dvtUInt8);
    unit->SetIsUnit(true);
    unit->AddUnitDependedParameter("p");
    const auto state = std::make_shared<dtm::DTMState>();
    state->UnitCollection.Add(unit);
    Ctx().SetDTMState(state);
    const Variant none;
    const Variant degC(uint8_t{kDegC});  // a unit of another quantity
    const struct {
        const char* name;
        Variant value;
        Variant unit;  // in the file; Empty: none
        Variant note;  // in the file; Empty: none
        bool refused;
        datamodel::StatusFlagValue flags;
    } files[] = {
        {"noted", Variant(5.8F), none, Variant(true), false, 0},
        {"not noted (an edited entry)", Variant(5.8F), none, none, false,
         datamodel::sfInputOutOfRange},
        {"noted, the entry unreadable", Variant("abc"), none, Variant(true), true, 0},
        {"not noted, the entry unreadable", Variant("abc"), none, none, true, 0},
        {"in a unit of another quantity", Variant(4.1F), degC, none, true, 0},
        {"noted, in a unit of another quantity", Variant(5.8F), degC, Variant(true), true, 0},
        {"in a unit that is no unit", Variant(4.1F), Variant("no unit"), none, true, 0},
        {"a note False", Variant(5.8F), none, Variant(false), true, 0},
        {"a note that is no truth value", Variant(4.1F), none, Variant("abc"), true, 0},
        {"a note False on a unit of another quantity", Variant(4.1F), degC, Variant(false), true,
         0},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        PropertyBag file;
        file.WriteProperty("p", f.value);
        if (!f.unit.IsEmpty()) file.WriteProperty("p.Unit", f.unit);
        if (!f.note.IsEmpty()) file.WriteProperty("p.OutOfRangeKept", f.note);
        const size_t reported = Ctx().RefusedStoredValues().size();
        ASSERT_TRUE(Load(*e, file));
        EXPECT_EQ(e->StandsInForRefusedValue(), f.refused);
        EXPECT_EQ(NamedSince(reported),
                  f.refused ? std::vector<std::string>{"p"} : std::vector<std::string>{});
        EXPECT_EQ(e->StatusFlags() & datamodel::sfInputErrorMask, f.flags);
        PropertyBag again;
        ASSERT_TRUE(Save(*e, again));
        EXPECT_TRUE(platform::StrictEquals(again.ReadProperty("p"), f.value));
        if (!f.unit.IsEmpty()) {
            EXPECT_TRUE(platform::StrictEquals(again.ReadProperty("p.Unit"), f.unit));
        }
        EXPECT_TRUE(platform::StrictEquals(again.ReadProperty("p.OutOfRangeKept"), f.note));
    }
}

// A value the converter gave that the rules refuse from anyone else (a text with characters a
// user may not type, a number that is not finite) opens as the session held it: the save notes
// it, the load takes it unmarked and holds it as the converter's, and the next save notes it
// again. The same value nobody took from the converter, a noted text its coding cannot carry
// and a noted unusable factor are refused as a file without the note refuses them.
TEST_F(DataElementPersistTest, AConvertersTextOrNonFiniteNumberOpensAsTheSessionHeldIt) {
    // A text the converter holds (read and written by a command), one kept beside it without a
    // command, a Single with a range and a user unit's factor.
    auto tag = Create("t", Variant("HART TAG"), datamodel::dvtString, 8);
    tag->HARTParamReadCommand = 33;
    tag->HARTParamWriteCommand = 34;
    tag->WriteRequestPosition = 3;
    tag->bPackedCoding = false;
    auto copy = Create("~/Tag", Variant("HART TAG"), datamodel::dvtString, 8);
    // A text without a character range (a user unit's): only control bytes are refused.
    auto unitText = Create("u", Variant("kg/s"), datamodel::dvtString, 7);
    unitText->HARTParamReadCommand = 33;
    unitText->HARTParamWriteCommand = 34;
    unitText->WriteRequestPosition = 3;
    unitText->bPackedCoding = false;
    unitText->SetRange(0, Variant(), Variant());
    auto number = Create("n", Variant(4.0F), datamodel::dvtFloat);
    number->SetRange(0, Variant(0.0F), Variant(10.0F));
    auto factor = Create("f", Variant(1.0F), datamodel::dvtFloat);
    factor->bAboveZero = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        datamodel::DataElementRef element;
        Variant value;
        bool converters;  // the converter's value in the session
        bool noted;       // by the save, and taken by the load
    } cases[] = {
        {"lower case", tag, Variant("fT-410"), true, true},
        {"a control byte", tag, Variant("A\x01Z"), true, true},
        {"byte 0x7F", tag, Variant("A\x7F"), true, true},
        {"bytes 0x80 to 0xFF", tag, Variant("\xE2\x82\xAC\xC3\xBF\xC2\x81"), true, true},
        {"a NUL before its end", tag, Variant(std::string("AB\0CD", 5)), true, true},
        {"the copy without a command", copy, Variant("fT-410\x01"), true, true},
        {"a control byte without a character range", unitText,
         Variant(std::string("a\x01\x7F\0B", 5)), true, true},
        {"lower case without a character range", unitText, Variant("kg/min"), true, false},
        {"NaN", number, Variant(nan), true, true},
        {"a negative NaN", number, Variant(-nan), true, true},
        {"+infinity", number, Variant(inf), true, true},
        {"-infinity", number, Variant(-inf), true, true},
        {"lower case nobody took from the converter", tag, Variant("fT-410"), false, false},
        {"NaN nobody took from the converter", number, Variant(nan), false, false},
        {"a factor's NaN", factor, Variant(nan), true, false},
        {"in range", tag, Variant("FT-410"), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& name = c.element->Name;
        ASSERT_TRUE(c.element->IPrivateDataElement_InitNew(true, Ctx()));
        c.element->TransientValue = c.value;
        c.element->DeviceValue = c.converters ? c.value : Variant();
        PropertyBag bag;
        ASSERT_TRUE(Save(*c.element, bag));
        EXPECT_EQ(bag.Contains(name + ".OutOfRangeKept"), c.noted);
        // Through the file's text: a text with control bytes goes as hexadecimal bytes.
        const auto file = PropertyBag::FromXml(bag.ToXml());
        ASSERT_TRUE(file.has_value());
        c.element->DeviceValue = Variant();
        const size_t reported = Ctx().RefusedStoredValues().size();
        ASSERT_TRUE(Load(*c.element, *file));
        const bool kept =
            c.noted || c.element == unitText || platform::VariantsEqual(c.value, Variant("FT-410"));
        EXPECT_EQ(NamedSince(reported),
                  kept ? std::vector<std::string>{} : std::vector<std::string>{name});
        if (!kept) continue;
        EXPECT_TRUE(platform::StrictEquals(c.element->TransientValue, c.value) ||
                    (platform::IsInvalidFloat(c.value) &&
                     platform::VariantsEqual(c.element->TransientValue, c.value) &&
                     std::signbit(c.element->TransientValue.NumericValue()) ==
                         std::signbit(c.value.NumericValue())));
        EXPECT_EQ(c.element->TransientValue.VarType(), c.value.VarType());
        EXPECT_EQ(c.element->StatusFlags() & datamodel::sfInputErrorMask, 0);
        EXPECT_EQ(c.element->HoldsConvertersValue(), c.noted);
        PropertyBag again;
        ASSERT_TRUE(Save(*c.element, again));
        EXPECT_EQ(again.Contains(name + ".OutOfRangeKept"), c.noted);
    }
    // A note on a text the converter's code page cannot hold, or on a factor no conversion can
    // use, tells nothing of the converter: the value is refused.
    const struct {
        const char* name;
        datamodel::DataElementRef element;
        Variant value;
    } refused[] = {
        {"a character outside the code page", tag, Variant("\xE4\xB8\xAD")},
        {"a factor 0", factor, Variant(0.0F)},
        {"a factor +infinity", factor, Variant(inf)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        PropertyBag file;
        file.WriteProperty(r.element->Name, r.value);
        file.WriteProperty(r.element->Name + ".OutOfRangeKept", Variant(true));
        const size_t reported = Ctx().RefusedStoredValues().size();
        ASSERT_TRUE(Load(*r.element, file));
        EXPECT_TRUE(r.element->StandsInForRefusedValue());
        EXPECT_EQ(NamedSince(reported), std::vector<std::string>{r.element->Name});
    }
}

TEST_F(DataElementPersistTest, ServicePasswordNeverReachesTheProject) {
    auto password = Create("ServicePassword", Variant(""), 14, 4);
    password->TransientValue = Variant("1234");
    PropertyBag bag;
    bag.WriteProperty("ServicePassword", Variant("9999"));  // from an older project
    bag.WriteProperty("ServicePassword.Flags", Variant(0x5000000));
    ASSERT_TRUE(Save(*password, bag));
    EXPECT_FALSE(bag.Contains("ServicePassword"));
    EXPECT_EQ(bag.Count(), 0u);

    bag.WriteProperty("ServicePassword", Variant("9999"));
    ASSERT_TRUE(Load(*password, bag));
    EXPECT_EQ(password->TransientValue.StringRef(), "");
    EXPECT_TRUE(password->PersistentValue.IsEmpty());
}

TEST_F(DataElementPersistTest, ProjectCannotSetAccessLevelOrRecordHeaders) {
    auto access = Create("AccessProtection", Variant(uint8_t{64}), 2);
    access->TransientValue = Variant(uint8_t{192});
    datamodel::CreateGdcRecord(Params(), "p14004_32_hart_tag", false, 14004, 33, 0);
    datamodel::CreateGdcCmd129Record(Params(), "WARMSTART", false, 0, 0, Variant(3), 0);
    auto header = AsDataElement(Params().Item("p14004_32_hart_tag/header"));
    auto header129 = AsDataElement(Params().Item("WARMSTART/header"));
    // A write left its access byte in the header.
    header->TransientValue = Variant::FromBytes({0x36, 0xB4, 0x21, 0x41, 0});
    header129->TransientValue = header129->InitialValue;

    // The save writes what a load leaves: the standard level and the catalogue's header.
    PropertyBag bag;
    for (const auto& e : {access, header, header129}) ASSERT_TRUE(Save(*e, bag));
    EXPECT_EQ(bag.ReadProperty("AccessProtection").NumericValue(), 64);
    EXPECT_EQ(platform::CStr(bag.ReadProperty("p14004_32_hart_tag/header")), "36B4210000");
    EXPECT_EQ(access->TransientValue.NumericValue(), 192);
    // A project file that tries to raise the access level, redirect a write to another
    // object and turn a system command into another.
    bag.WriteProperty("p14004_32_hart_tag/header", Variant("0001FF4100"));
    bag.WriteProperty("WARMSTART/header", Variant("8000000700"));
    for (const auto& e : {access, header, header129}) ASSERT_TRUE(Load(*e, bag));
    EXPECT_EQ(access->TransientValue.NumericValue(), 64);
    EXPECT_EQ(header->TransientValue.BytesRef().Items,
              (std::vector<uint8_t>{0x36, 0xB4, 0x21, 0, 0}));
    EXPECT_EQ(header129->TransientValue.BytesRef().Items, (std::vector<uint8_t>{0x80, 0, 0, 3, 0}));
}

TEST_F(DataElementPersistTest, StoredValueTheTypeCannotHoldIsNotTaken) {
    auto flow = Create("p1_32_flow/p1_32_flow", Variant(1.0F), 8);
    flow->nInitUnit = kKgPerS;
    flow->SetRange(0, Variant(0.1F), Variant(100.0F));
    auto tag = Create("~/Tag", Variant("HART TAG"), 14, 8);
    auto date = Create("p2_32_date/p2_32_date", Variant::FromDate(0), datamodel::dvtHartDate);
    const std::string padded("TAG\0\0\0\0\0", 8);  // as a download leaves it in the device
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        datamodel::DataElementRef element;
        Variant stored;
        Variant unit;
        bool refused;
        Variant value;       // afterwards
        int32_t inputError;  // afterwards
    } cases[] = {
        {"text in a Single", flow, Variant("abc"), Variant(kKgPerS), true, Variant(1.0F), 0},
        {"a 1 MB tag", tag, Variant(std::string(1 << 20, 'A')), Variant(), true,
         Variant("HART TAG"), 0},
        {"a character the tag cannot hold", tag, Variant("tag"), Variant(), true,
         Variant("HART TAG"), 0},
        {"out of range: kept and marked", flow, Variant(5000.0F), Variant(kKgPerS), false,
         Variant(5000.0F), datamodel::sfInputOutOfRange},
        {"in range in its own unit", flow, Variant(3600.0F), Variant(kKgPerH), false,
         Variant(3600.0F), 0},
        {"in range", flow, Variant(50.0F), Variant(kKgPerS), false, Variant(50.0F), 0},
        {"no value", flow, Variant(""), Variant(kKgPerS), false, Variant(), 0},
        {"not a number", flow, Variant(nan), Variant(kKgPerS), true, Variant(1.0F), 0},
        {"infinite", flow, Variant(-inf), Variant(kKgPerS), true, Variant(1.0F), 0},
        {"a Double beyond a Single", flow, Variant(1e308), Variant(kKgPerS), true, Variant(1.0F),
         0},
        {"a year a HART date cannot carry", date,
         Variant::FromDate(platform::DateSerialTime(2201, 1, 1)), Variant(), true,
         Variant::FromDate(0), 0},
        {"a text padded with code 0", tag, Variant(padded), Variant(), false, Variant(padded), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.element->PersistentValue = Variant("before");
        PropertyBag bag;
        bag.WriteProperty(c.element->Name, c.stored);
        if (!c.unit.IsEmpty()) bag.WriteProperty(c.element->Name + ".Unit", c.unit);
        const size_t refusedBefore = Ctx().RefusedStoredValues().size();

        EXPECT_TRUE(Load(*c.element, bag));

        EXPECT_TRUE(platform::StrictEquals(c.element->TransientValue, c.value));
        EXPECT_EQ(c.element->StatusFlags() & datamodel::sfInputErrorMask, c.inputError);
        if (c.refused) {
            EXPECT_EQ(c.element->PersistentValue.StringRef(), "before");
            ASSERT_EQ(Ctx().RefusedStoredValues().size(), refusedBefore + 1);
            EXPECT_EQ(Ctx().RefusedStoredValues().back(), c.element->Name);
        } else {
            EXPECT_TRUE(platform::StrictEquals(c.element->PersistentValue, c.value));
            EXPECT_EQ(Ctx().RefusedStoredValues().size(), refusedBefore);
        }
    }
}

// --- FDT parameter variables -------------------------------------------------------------------

class DtmVariableTest : public DataElementPersistTest {
  protected:
    // <fdt:DtmVariable name=... descriptor=... statusFlag=...><fdt:Value><fdt:Display
    // string=.../></fdt:Value></fdt:DtmVariable>
    platform::XmlNode Variable(const std::string& name, const std::string& display,
                               const std::string& status = "ok") {
        m_Doc = platform::XmlDocument::Create();
        m_Doc->LoadXml("<FDT xmlns:fdt=\"x\"><fdt:DtmVariable/></FDT>");
        platform::XmlNode node = m_Doc->DocumentElement().ChildNodes()[0];
        node.SetAttribute("name", name);
        node.SetAttribute("descriptor", "imported");
        node.SetAttribute("statusFlag", status);
        node.AppendElement("fdt:Value")
            .AppendElement("fdt:Display")
            .SetAttribute("string", display);
        return node;
    }
    platform::XmlNode Empty() {
        m_Doc = platform::XmlDocument::Create();
        m_Doc->LoadXml("<FDT><Variables><fdt:DtmVariable name=\"x\"/></Variables></FDT>");
        return m_Doc->DocumentElement().ChildNodes()[0].ChildNodes()[0];
    }
    bool Read(datamodel::clsDataElement& e, const platform::XmlNode& node) {
        return e.IPrivateDataElement_ReadFromDtmVariable(node, Ctx());
    }
    datamodel::DataElementRef Downloadable(const std::string& name, const Variant& initial,
                                           int32_t type) {
        auto e = Create(name, initial, type);
        e->ElementMode = datamodel::emUpload | datamodel::emDownload;
        return e;
    }

    static std::string Tail(const std::string& name) { return name.substr(name.rfind('/') + 1); }

    std::shared_ptr<platform::XmlDocument> m_Doc;
};

TEST_F(DtmVariableTest, VariableNameMatchesTheEndOfThePathAfterASlash) {
    auto tag = Downloadable("p14004_32_hart_tag/p14004_32_hart_tag", Variant(""), 14);
    const struct {
        const char* name;
        bool matches;
    } cases[] = {{"p14004_32_hart_tag", true},
                 {"hart_tag", false},
                 {"p14004_32_hart_tag/p14004_32_hart_tag", true},
                 {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tag->TransientValue = Variant("OLD");
        EXPECT_EQ(Read(*tag, Variable(c.name, "NEW")), c.matches);
        EXPECT_EQ(tag->TransientValue.StringRef(), c.matches ? "NEW" : "OLD");
    }
}

// What the import takes is what the export marks writable (writeAccess), by the element's own
// access: the user's level aside, a value the export marks read-only is not taken when it
// differs.
TEST_F(DtmVariableTest, ImportTakesEveryValueButWhatTheUserCouldNotSet) {
    using Outcome = framework::DtmVariableImport;
    // A record the converter reports and no transfer writes (the detected modules).
    datamodel::CreateGdcRecord(Params(), "p6/", true, 42070, 33, 0);
    // A record's copy of a central unit ("p7/p8"): it holds the code the unit gives it.
    auto central = Create("p8/p8", Variant(uint8_t{1}), 2);
    central->SetIsUnit(true);
    central->AddCoupledParameter("p7/p8");
    const auto state = std::make_shared<dtm::DTMState>();
    state->UnitCollection.Add(central);
    Ctx().SetDTMState(state);
    const struct {
        const char* name;
        int32_t mode;
        int32_t flags;
        int32_t required;
        const char* offered;
        Outcome outcome;
        bool writeAccess;  // as the export marks it
    } cases[] = {
        {"p1/p1", 3, 0, 2, "7", Outcome::Taken, true},
        {"p2/p2", 1, 0, 1, "7", Outcome::Refused, false},      // upload only: the converter's value
        {"~/Address", 0x90, 0, 2, "7", Outcome::Taken, true},  // no write command: the DTM's
        {"p3/p3", 3, datamodel::sfReadOnly, 1, "7", Outcome::Refused, false},
        {"p3b/p3b", 3, datamodel::sfReadOnly, 1, "1", Outcome::Locked, false},
        {"p4/p4", 3, 0, 3, "7", Outcome::Refused, true},  // above the user level (2)
        {"p43161_32_passwort_setup/p43161_32_passwort_setup", 3, 0, 1, "7", Outcome::Refused,
         false},
        {"p5/header", 3, 0, 1, "7", Outcome::Skipped, false},
        {"p6/p6", 0x90, 0, 1, "7", Outcome::Refused, false},  // its record is upload only
        {"p7/p8", 3, 0, 1, "7", Outcome::Refused, false},     // a copy of a central unit
        {"AccessProtection", 3, 0, 1, "7", Outcome::Skipped, false},
        {"DataStatus", 3, 0, 1, "7", Outcome::Skipped, false},
        {"CommStatus", 3, 0, 1, "7", Outcome::Skipped, false},
        {"ServicePassword", 3, 0, 1, "7", Outcome::Skipped, false},
        {"Old_p53636_32_transducer_type", 16, 0, 1, "7", Outcome::Skipped, false},  // a memory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Create(c.name, Variant(uint8_t{1}), 2);
        e->ElementMode = c.mode;
        e->SetStatusFlags(c.flags);
        e->RequiredUserLevel = c.required;
        e->SetDescription("own");
        std::string variable = c.name;
        if (const size_t slash = variable.find('/'); slash != std::string::npos) {
            variable = variable.substr(slash + 1);
        }
        // The converter's values have their write command; the DTM's own have none.
        if (c.name[0] == 'p') e->HARTParamWriteCommand = 128;
        const platform::XmlNode exported = Empty();
        const bool written = e->IPrivateDataElement_WriteToDtmVariable(exported, Ctx());
        EXPECT_EQ(
            written &&
                framework::XMLHelpers::FindChild(exported, "Value").GetAttribute("writeAccess") ==
                    framework::XMLHelpers::AttributeText(Variant(true)),
            c.writeAccess);

        const platform::XmlNode node = Variable(variable, c.offered, "invalid");
        EXPECT_EQ(e->IPrivateDataElement_ImportDtmVariable(node, Ctx()), c.outcome);
        const bool taken = c.outcome == Outcome::Taken;
        EXPECT_EQ(e->TransientValue.NumericValue(), taken ? 7 : 1);
        // The document's "invalid" is no use the element keeps: the rules' stays.
        EXPECT_TRUE(e->Validity());
        EXPECT_EQ(e->Description(), taken ? "imported" : "own");
        EXPECT_EQ(Read(*e, node), false);  // taken already: the same value again is no change
    }
}

TEST_F(DtmVariableTest, ImportedValuesPassTheInputValidation) {
    using Outcome = framework::DtmVariableImport;
    auto e = Downloadable("p1/flow", Variant(1.0F), 8);
    e->nInitUnit = kKgPerS;
    e->nUnit = kKgPerS;
    e->SetRange(0, Variant(0.1F), Variant(100.0F));
    auto tag = Downloadable("~/Tag", Variant("HART TAG"), 14);
    tag->ValueTypeLength = 8;
    // Elements shown as lists take only their choices, as on a page.
    auto parity = Downloadable("p2/parity", Variant(uint8_t{0}), 2);
    parity->SetControlType(datamodel::pctList);
    parity->SetValueList("0:none|1:odd|2:even");
    auto baud = Downloadable("p3/baud", Variant(19200.0), 16);
    baud->SetControlType(datamodel::pctList);
    baud->SetValueList("9600:9600|19200:19200");
    auto bits = Downloadable("p4/bits", Variant(uint8_t{0}), 2);
    bits->SetControlType(datamodel::pctBitList);
    bits->SetValueList("0:A|1:B");
    const struct {
        const char* name;
        datamodel::DataElementRef element;
        const char* offered;
        Outcome outcome;
        Variant value;  // afterwards
        uint8_t unit;
    } cases[] = {
        {"out of range", e, "5000[kg/s]", Outcome::Refused, Variant(1.0F), kKgPerS},
        {"out of range without unit", e, "5000", Outcome::Refused, Variant(1.0F), kKgPerS},
        // Converted into the element's unit, which stays.
        {"in range in another unit", e, "7200[kg/h]", Outcome::Taken, Variant(2.0F), kKgPerS},
        {"out of range in another unit", e, "720000[kg/h]", Outcome::Refused, Variant(2.0F),
         kKgPerS},
        {"in range", e, "50[kg/s]", Outcome::Taken, Variant(50.0F), kKgPerS},
        {"unknown unit", e, "60[furlong/fortnight]", Outcome::Refused, Variant(50.0F), kKgPerS},
        {"unit of another quantity", e, "20[#32]", Outcome::Refused, Variant(50.0F), kKgPerS},
        {"no number", e, "abc", Outcome::Refused, Variant(50.0F), kKgPerS},
        {"the element's own value", e, "50[kg/s]", Outcome::Unchanged, Variant(50.0F), kKgPerS},
        {"the element's own value in another unit", e, "180000[kg/h]", Outcome::Unchanged,
         Variant(50.0F), kKgPerS},
        {"text too long", tag, "ABCDEFGHI", Outcome::Refused, Variant("HART TAG"), 0},
        {"character not allowed", tag, "tag", Outcome::Refused, Variant("HART TAG"), 0},
        {"text", tag, "TAG 7", Outcome::Taken, Variant("TAG 7"), 0},
        {"not one of the choices", parity, "9", Outcome::Refused, Variant(uint8_t{0}), 0},
        {"a choice", parity, "2", Outcome::Taken, Variant(uint8_t{2}), 0},
        {"not a listed baud rate", baud, "12345", Outcome::Refused, Variant(19200.0), 0},
        {"a listed baud rate", baud, "9600", Outcome::Taken, Variant(9600.0), 0},
        {"bits of a bit list", bits, "3", Outcome::Taken, Variant(uint8_t{3}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.element->IPrivateDataElement_ImportDtmVariable(
                      Variable(Tail(c.element->Name), c.offered), Ctx()),
                  c.outcome);
        EXPECT_TRUE(platform::StrictEquals(c.element->TransientValue, c.value))
            << platform::CStr(c.element->TransientValue);
        EXPECT_EQ(c.element->nUnit, c.unit);
        EXPECT_EQ(c.element->Description(), "imported");
    }
}

TEST_F(DtmVariableTest, FloatDisplayCarriesTheUnit) {
    auto e = Downloadable("p1/flow", Variant(0.0), 9);
    e->nInitUnit = kKgPerS;
    e->nUnit = kKgPerS;
    e->DeviceValue = Variant(1.0);
    e->PersistentValue = Variant(1.5);
    // A value in another unit is converted into the element's; unit, device and saved value
    // stay.
    EXPECT_TRUE(Read(*e, Variable("flow", "7200 [kg/h]")));
    EXPECT_EQ(e->nUnit, kKgPerS);
    EXPECT_DOUBLE_EQ(e->TransientValue.NumericValue(), 2.0);
    EXPECT_EQ(e->DeviceValue.NumericValue(), 1.0);
    EXPECT_EQ(e->PersistentValue.NumericValue(), 1.5);
    EXPECT_EQ(e->Description(), "imported");

    EXPECT_TRUE(Read(*e, Variable("flow", "3.25")));
    EXPECT_EQ(e->nUnit, kKgPerS);
    EXPECT_EQ(e->TransientValue.NumericValue(), 3.25);

    // A value that does not convert: only the descriptor is taken, and the status where the
    // element keeps the use a page gives it (the project file keeps that one too); any other
    // use is the rules'.
    e->SetDescription("own");
    EXPECT_FALSE(Read(*e, Variable("flow", "abc", "invalid")));
    EXPECT_EQ(e->TransientValue.NumericValue(), 3.25);
    EXPECT_EQ(e->Description(), "imported");
    EXPECT_TRUE(e->Validity());
    e->KeepValidity(true);
    EXPECT_FALSE(Read(*e, Variable("flow", "abc", "invalid")));
    EXPECT_FALSE(e->Validity());
    EXPECT_TRUE(e->KeptValidity());
}

TEST_F(DtmVariableTest, ExportWritesDescriptorAccessDisplayAndStatus) {
    auto e = Create("p1/flow", Variant(0.0F), 8);
    e->TransientValue = Variant(12.5F);
    e->nUnit = kKgPerH;
    e->HARTParamReadCommand = 128;
    e->SetStatusFlags(datamodel::sfReadOnly);  // a measured value: read, never written
    e->SetDescription("Mass flow");
    e->SetValidity(false);
    platform::XmlNode node = Empty();
    EXPECT_TRUE(e->IPrivateDataElement_WriteToDtmVariable(node, Ctx()));
    EXPECT_EQ(node.GetAttribute("descriptor"), "Mass flow");
    EXPECT_EQ(node.GetAttribute("statusFlag"), "invalid");
    const platform::XmlNode value = framework::XMLHelpers::FindChild(node, "Value");
    ASSERT_TRUE(value);
    EXPECT_EQ(value.NodeName(), "fdt:Value");
    EXPECT_EQ(value.GetAttribute("readAccess"),
              framework::XMLHelpers::AttributeText(Variant(true)));
    EXPECT_EQ(value.GetAttribute("writeAccess"),
              framework::XMLHelpers::AttributeText(Variant(false)));
    const platform::XmlNode display = framework::XMLHelpers::FindChild(value, "Display");
    EXPECT_EQ(display.NodeName(), "fdt:Display");
    EXPECT_EQ(display.GetAttribute("string"), "12.5[kg/h]");

    auto plain = Create("p2/count", Variant(0), 7);
    plain->TransientValue = Variant(42);
    platform::XmlNode other = Empty();
    plain->IPrivateDataElement_WriteToDtmVariable(other, Ctx());
    EXPECT_EQ(framework::XMLHelpers::FindChild(framework::XMLHelpers::FindChild(other, "Value"),
                                               "Display")
                  .GetAttribute("string"),
              "42");
}

TEST_F(DtmVariableTest, ExportedNumbersReadBackToTheSameValue) {
    const struct {
        int32_t type;
        double value;
    } cases[] = {{8, 0.1F},    {8, 1e-7F}, {8, 3.4e38F}, {8, 1.0F / 3}, {8, 123456.79F},
                 {8, -2.5F},   {9, 0.1},   {9, 1.0 / 3}, {9, 1e-300},   {9, 1.23456789012345678e17},
                 {9, -2.5e-5}, {9, 1e21}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        auto e = Downloadable("p/n" + std::to_string(n++), Variant(), c.type);
        e->TransientValue = c.type == 8 ? Variant(static_cast<float>(c.value)) : Variant(c.value);
        const Variant before = e->TransientValue;
        platform::XmlNode node = Empty();
        e->IPrivateDataElement_WriteToDtmVariable(node, Ctx());
        node.SetAttribute("name", e->Name);
        e->TransientValue = Variant();
        ASSERT_TRUE(Read(*e, node)) << node.Xml();
        EXPECT_EQ(e->TransientValue.VarType(), before.VarType());
        EXPECT_EQ(e->TransientValue.NumericValue(), before.NumericValue()) << node.Xml();
    }
}

TEST_F(DtmVariableTest, ServicePasswordIsNotExported) {
    auto password = Create("ServicePassword", Variant(""), 14, 4);
    password->TransientValue = Variant("1234");
    platform::XmlNode node = Empty();
    EXPECT_FALSE(password->IPrivateDataElement_WriteToDtmVariable(node, Ctx()));
    EXPECT_EQ(m_Doc->Xml().find("1234"), std::string::npos);
    EXPECT_EQ(m_Doc->Xml().find("DtmVariable"), std::string::npos);
}

// --- FDT documentation variables -------------------------------------------------------------

class DocVariableTest : public DataElementPersistTest {
  protected:
    DocVariableTest() { m_Doc->LoadXml("<FDT><DocumentVariables/></FDT>"); }

    // Appends a variable as the documentation builder does and lets the element fill it.
    bool Document(datamodel::clsDataElement& e) {
        platform::XmlNode root = m_Doc->DocumentElement().ChildNodes()[0];
        platform::XmlNode node = root.AppendElement("DocumentVariable");
        node.SetAttribute("fdt:name", e.Name);
        return e.IPrivateDataElement_WriteToDocVariable(node, Ctx());
    }
    // "fdt:name" and "fdt:nodeId" of every variable, in document order.
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const auto& node : m_Doc->DocumentElement().ChildNodes()[0].ChildNodes()) {
            ids.push_back(node.GetAttribute("fdt:name").value_or("") + "=" +
                          node.GetAttribute("fdt:nodeId").value_or(""));
        }
        return ids;
    }
    datamodel::DataElementRef Ordered(const std::string& name, int32_t order) {
        auto e = Create(name, Variant(0), 7);
        e->TempSortOrder = order;
        return e;
    }

    std::shared_ptr<platform::XmlDocument> m_Doc = platform::XmlDocument::Create();
};

TEST_F(DocVariableTest, SortedVariablesGatherInOrderAheadOfTheOthers) {
    auto a3 = Ordered("a3", 3);
    auto b1 = Ordered("b1", 1);
    auto plain = Ordered("plain", 0);
    auto c2 = Ordered("c2", 2);
    auto d3 = Ordered("d3", 3);
    auto e4 = Ordered("e4", 4);
    for (const auto& e : {a3, b1, plain, c2, d3, a3, e4}) ASSERT_TRUE(Document(*e));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"b1=N1", "c2=N2", "a3=N3", "d3=N3.1", "a3=N3.2",
                                               "e4=N4", "plain="}));
    // SortOrder serves when there is no TempSortOrder.
    auto fixed = Ordered("fixed", 0);
    fixed->SortOrder = 2;
    ASSERT_TRUE(Document(*fixed));
    EXPECT_EQ(Ids()[2], "fixed=N2.1");
}

TEST_F(DocVariableTest, VariableCarriesLabelDescriptorDisplayAndStatus) {
    auto e = Create("p1/flow", Variant(0.0), 9);
    e->TransientValue = Variant(12.5);
    e->nUnit = kKgPerH;
    e->SetLabel("Flow");
    e->SetDescription("Mass flow");
    ASSERT_TRUE(Document(*e));
    auto unlabelled = Create("p2/count", Variant(0), 7);
    unlabelled->TransientValue = Variant(3);
    unlabelled->SetValidity(false);
    ASSERT_TRUE(Document(*unlabelled));

    const auto nodes = m_Doc->DocumentElement().ChildNodes()[0].ChildNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].GetAttribute("fdt:name"), "Flow");
    EXPECT_EQ(nodes[0].GetAttribute("fdt:descriptor"), "Mass flow");
    EXPECT_EQ(nodes[0].GetAttribute("fdt:display"), "12.5 [kg/h]");
    EXPECT_EQ(nodes[0].GetAttribute("fdt:statusFlag"), "ok");
    EXPECT_FALSE(nodes[0].GetAttribute("fdt:nodeId").has_value());
    EXPECT_EQ(nodes[1].GetAttribute("fdt:name"), "p2/count");
    EXPECT_EQ(nodes[1].GetAttribute("fdt:display"), "3");
    EXPECT_EQ(nodes[1].GetAttribute("fdt:statusFlag"), "invalid");
}

TEST_F(DocVariableTest, ServicePasswordIsNotDocumented) {
    auto password = Create("ServicePassword", Variant(""), 14, 4);
    password->TransientValue = Variant("1234");
    EXPECT_FALSE(Document(*password));
    EXPECT_TRUE(Ids().empty());
}

}  // namespace
}  // namespace datamodel_test
