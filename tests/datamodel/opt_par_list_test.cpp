// The optional-parameter list and the text form of bit lists.

#include "datamodel/opt_par_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "datamodel/element_creation.h"
#include "datamodel_fixture.h"
#include "model_test_support.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using datamodel::BitListToValue;
using datamodel::DataElementRef;
using datamodel::ValueToBitList;
using platform::Variant;
using Strings = std::vector<std::string>;

// Joins count copies of entry with a bar between them and none at the ends, so Repeat("1", 3)
// gives "1|1|1". A count of 0 gives empty text.
std::string Repeat(const std::string& entry, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : "|") + entry;
    return text;
}

Variant Bytes(std::vector<uint8_t> bytes) {
    return Variant::FromBytes(std::move(bytes));
}

// --- Bit-list text ------------------------------------------------------------------------

TEST(BitListTextTest, ValueToBitListListsTheBitsOfEachKindOfValue) {
    struct Row {
        const char* Case;
        Variant Value;
        std::string Text;
    };
    // Entry 0 is the lowest bit, so 5 reads 1|0|1. The type sets the number of entries: 8 for a
    // Byte, 16 for an Integer, 32 for a Long and also for a Double, where -1 and 4294967295 share
    // one pattern. Byte arrays are read from the last byte to the first: {0x01, 0x80} lists the
    // bits of 0x80, then those of 0x01. Kinds without a bit list give empty text, not an error.
    const Row rows[] = {
        {"Byte 5", Variant(uint8_t{5}), "1|0|1|0|0|0|0|0"},
        {"Integer -1", Variant(int16_t{-1}), Repeat("1", 16)},
        {"Long 2^31 + 1", Variant(static_cast<int32_t>(0x80000001u)),
         "1|" + Repeat("0", 30) + "|1"},
        {"Double 4294967295", Variant(4294967295.0), Repeat("1", 32)},
        {"Double 2147483648", Variant(2147483648.0), Repeat("0", 31) + "|1"},
        {"Double -1", Variant(-1.0), Repeat("1", 32)},
        {"two bytes", Bytes({0x01, 0x80}), "0|0|0|0|0|0|0|1|1|0|0|0|0|0|0|0"},
        {"empty array", Bytes({}), ""},
        {"Empty", Variant(), ""},
        {"Single", Variant(1.0F), ""},
        {"String", Variant("101"), ""},
        {"Boolean", Variant(true), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        EXPECT_EQ(ValueToBitList(row.Value), row.Text);
    }
    // 2^32 and -2^31 - 1 are the first whole numbers beyond what 32 bits can hold, unsigned or
    // signed, and must raise an overflow.
    for (double outside : {4294967296.0, -2147483649.0}) {
        try {
            ValueToBitList(Variant(outside));
            ADD_FAILURE() << outside;
        } catch (const platform::VbError& error) {
            EXPECT_EQ(error.Number(), platform::vbErrOverflow);
        }
    }
}

TEST(BitListTextTest, BitListToValueMakesAValueOfTheElementsType) {
    struct Row {
        const char* Case;
        std::string Text;
        int32_t Type;
        int32_t Length;
        Variant Value;
    };
    // The type number selects the kind of result, and the length matters for byte arrays. In
    // "1|x|-1|2|0|" entries 0, 2 and 3 count as set, giving 1 + 4 + 8 = 13. For an array the
    // length is a minimum: "0|1" with length 8 puts the 2 in the last of eight bytes, while ten
    // entries with length 1 grow it to two, the first eight filling the last byte.
    const Row rows[] = {
        {"Byte", "1|0|1", 2, 1, Variant(uint8_t{5})},
        {"unsigned 32 bits as Double", Repeat("1", 32), 16, 4, Variant(4294967295.0)},
        {"Long with sign bit", Repeat("1", 32), 7, 4, Variant(int32_t{-1})},
        {"Integer, entry 15 the sign", Repeat("1", 16), 5, 2, Variant(int16_t{-1})},
        {"set means numeric and not 0", "1|x|-1|2|0|", 3, 2, Variant(int32_t{13})},
        {"byte array", "0|1", 1, 8, Bytes({0, 0, 0, 0, 0, 0, 0, 2})},
        {"byte array longer than its length", Repeat("1", 10), 1, 1, Bytes({0x03, 0xFF})},
        {"empty text, byte array", "", 1, 8, Variant()},
        {"Double is no bit-list type", "1", 9, 8, Variant::Null()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        const Variant value = BitListToValue(row.Text, row.Type, row.Length);
        EXPECT_EQ(value.VarType(), row.Value.VarType());
        // Two Nulls are accepted by a check of their own, so the row expecting Null does not
        // depend on how StrictEquals treats Null.
        EXPECT_TRUE(platform::StrictEquals(value, row.Value) ||
                    (value.IsNull() && row.Value.IsNull()));
    }
    // A bit beyond the width of a Byte or an Integer does not fit.
    EXPECT_THROW(BitListToValue(Repeat("0", 8) + "|1", 2, 1), platform::VbError);
    EXPECT_THROW(BitListToValue(Repeat("0", 16) + "|1", 5, 2), platform::VbError);

    // Entries 0 and 3 make 0x09 in the last byte, entries 9 and 10 make 0x06 in the first. The two
    // halves differ, so swapped bytes in just one direction would show up here.
    const std::string text = "1|0|0|1|0|0|0|0|0|1|1|0|0|0|0|0";
    EXPECT_EQ(ValueToBitList(BitListToValue(text, 1, 2)), text);
}

// --- Building and applying the list --------------------------------------------------------

class OptParListTest : public DataModelTest {
  protected:
    OptParListTest() {
        // Eight bytes give room for 64 entries. The value starts as Empty, which the test of the
        // refused list relies on.
        List = Create("OptParList", Variant(), datamodel::dvtByteArray, 8);
        List->SetControlType(datamodel::pctBitList);
    }

    // Selectable optional parameters P0, P1, ... with labels "Label i", in use as given.
    void AddSelectable(const std::vector<bool>& inUse) {
        // Creation order matters: the tests expect Pi at entry i of the list, and so at bit i of
        // its value.
        for (size_t i = 0; i < inUse.size(); ++i) {
            const DataElementRef e = Create("P" + std::to_string(i), Variant(int16_t{0}), 2);
            e->SetLabel("Label " + std::to_string(i));
            e->SetParamOptSelectable(true);
            e->SetInUse(inUse[i]);
        }
    }

    DataElementRef Element(const std::string& name) {
        return datamodel::AsDataElement(Params().Item(name));
    }

    DataElementRef List;
};

// Plain and OptionalOnly are created first but take no entry, so numbering starts with P0. Only P1
// is in use, which sets bit 1 and makes the last byte 0x02.
TEST_F(OptParListTest, BuildListsTheSelectableParametersAndTheirStateBigEndian) {
    Create("Plain", Variant(int16_t{0}), 2);
    Create("OptionalOnly", Variant(int16_t{0}), 2)->SetParamOptional(true);  // not selectable
    AddSelectable({false, true, false});

    datamodel::BuildOptParList(*List, Params());

    EXPECT_TRUE(platform::StrictEquals(List->TransientValue, Bytes({0, 0, 0, 0, 0, 0, 0, 0x02})));
    EXPECT_EQ(List->KeyList(), "0:P0|1:P1|2:P2");
    EXPECT_EQ(List->ValueList(), "0:Label 0|1:Label 1|2:Label 2");
    EXPECT_TRUE(Model->Changed.empty());  // built without notice
}

TEST_F(OptParListTest, EntriesFromTheNinthOnLieInTheBytesBeforeTheLast) {
    std::vector<bool> inUse(10, false);
    // Entry 0 is bit 0 of the last byte. Entries 8 and 9 are bits 0 and 1 of the byte before it,
    // hence 0x03 followed by 0x01.
    inUse[0] = inUse[8] = inUse[9] = true;
    AddSelectable(inUse);
    datamodel::BuildOptParList(*List, Params());
    EXPECT_TRUE(
        platform::StrictEquals(List->TransientValue, Bytes({0, 0, 0, 0, 0, 0, 0x03, 0x01})));
    // Twenty characters are the first ten entries, each with its bar.
    EXPECT_EQ(ValueToBitList(List->TransientValue).substr(0, 20), "1|0|0|0|0|0|0|0|1|1|");
}

TEST_F(OptParListTest, MoreSelectableParametersThanTheListHoldsAreRefused) {
    // One more than the 64 bits of the eight-byte list.
    AddSelectable(std::vector<bool>(65, true));
    try {
        datamodel::BuildOptParList(*List, Params());
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), platform::vbErrSubscript);
    }
    // The failed build leaves the element as it was, with neither a value nor a key list half
    // written.
    EXPECT_TRUE(List->TransientValue.IsEmpty());
    EXPECT_EQ(List->KeyList(), "");
}

TEST_F(OptParListTest, ApplySwitchesAndAnnouncesOnlyTheParametersWhoseBitChanged) {
    AddSelectable({false, true, false});
    // The dependent parameter is not selectable, so it gets no entry of its own and can change
    // only through P1.
    const DataElementRef dependent = Create("P1/dep", Variant(int16_t{0}), 2);
    Element("P1")->AddOptionalDependedParameter("P1/dep");
    datamodel::BuildOptParList(*List, Params());

    // Against the built state 0|1|0 this switches P0 on and P1 off and leaves P2 alone.
    List->TransientValue = BitListToValue("1|0|0", datamodel::dvtByteArray, 8);
    datamodel::ApplyOptParList(*List, Params());

    EXPECT_TRUE(Element("P0")->InUse());
    EXPECT_FALSE(Element("P1")->InUse());
    EXPECT_FALSE(Element("P2")->InUse());
    // Switching P1 off makes its dependent optional and takes it out of use too. It is announced
    // right after P1, while the unchanged P2 is not announced.
    EXPECT_TRUE(dependent->ParamOptional());
    EXPECT_FALSE(dependent->InUse());
    EXPECT_EQ(Model->Changed, (Strings{"P0", "P1", "P1/dep"}));

    Model->Changed.clear();
    datamodel::ApplyOptParList(*List, Params());  // nothing differs any more
    EXPECT_TRUE(Model->Changed.empty());
}

TEST_F(OptParListTest, ApplyFailsOnAMissingParameterOrAValueThatIsNoListArray) {
    struct Row {
        const char* Case;
        std::string KeyList;
        Variant Value;
        int Error;
    };
    // The rows share P0 and List, so each sets both key list and value. In the last row the value
    // is an array, but with one byte instead of eight, which gives a subscript error rather than a
    // type mismatch.
    const Row rows[] = {
        {"missing parameter", "0:P0|1:Gone", Bytes(std::vector<uint8_t>(8, 0xFF)),
         platform::vbErrInvalidCall},
        {"Empty value", "0:P0", Variant(), platform::vbErrTypeMismatch},
        {"array too short", "0:P0", Bytes({0xFF}), platform::vbErrSubscript},
    };
    AddSelectable({false});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        List->SetKeyList(row.KeyList);
        List->TransientValue = row.Value;
        try {
            datamodel::ApplyOptParList(*List, Params());
            ADD_FAILURE() << "no error";
        } catch (const platform::VbError& error) {
            EXPECT_EQ(error.Number(), row.Error);
        }
    }
}

// --- Rebuilt with the texts of a language ---------------------------------------------------

TEST(OptParListLanguageTest, LanguageChangeRebuildsTheListWithTheNewLabels) {
    // Declared before the context so that it is destroyed after it, and filled before the model is
    // created.
    TempComponentFolder folder;
    folder.WriteIni("[TimeCritical]\nTrace=Off\n");
    folder.WriteDictionary(R"xml(<DTMDictionary>
  <Language id="9" name="English"><Section name="parameters">
    <Entry key="Opt1" label="Option one" description="D"/>
    <Entry key="Opt2" label="Option two" description="D"/>
  </Section></Language>
  <Language id="7" name="German"><Section name="parameters">
    <Entry key="Opt1" label="Option eins" description="D"/>
    <Entry key="Opt2" label="Option zwei" description="D"/>
  </Section></Language>
</DTMDictionary>)xml");
    // Only the first builder is given, and it creates just the two parameters. OptParList is not
    // created here but comes from the model itself.
    ModelContext m({[](framework::DTMContext& c) {
                        for (const char* name : {"Opt1", "Opt2"}) {
                            datamodel::CreateDataElement(*c.Parameters(), name, Variant(int16_t{0}),
                                                         2, -1)
                                ->SetParamOptSelectable(true);
                        }
                    },
                    {}});
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    // Changed after the model was created, so the value 0x01 expected below shows that the rebuild
    // also takes up the current state: Opt1 in use, Opt2 not.
    m.Element("Opt2")->SetInUse(false);

    // 1031 is 0x407 and 1033 is 0x409. Their low ten bits, the primary language, are 7 and 9, the
    // ids in the dictionary.
    m.Model->IPrivateDataModel_SetLanguage(*m.Context, 1031);
    const DataElementRef list = m.Element("OptParList");
    EXPECT_EQ(list->ValueList(), "0:Option eins|1:Option zwei");
    EXPECT_EQ(list->KeyList(), "0:Opt1|1:Opt2");
    EXPECT_TRUE(platform::StrictEquals(list->TransientValue, Bytes({0, 0, 0, 0, 0, 0, 0, 0x01})));

    m.Model->IPrivateDataModel_SetLanguage(*m.Context, 1033);
    // Read through the reference fetched before the second change, so the list must be refilled in
    // place and not replaced by a new element.
    EXPECT_EQ(list->ValueList(), "0:Option one|1:Option two");
    EXPECT_TRUE(m.Context->ErrorMessages().empty());
}

}  // namespace
}  // namespace datamodel_test
