/*
 * Pins down what CreateDataElement does with a name, an initial value, a type number and a length,
 * where -1 asks for the type's default length. It covers length and byte-array rules, the default
 * field values, the range given to text elements, the refusal of duplicate names and the memory an
 * element takes. The elements go into the parameter container of the fixture's context, which is
 * new for each test.
 */
#include "datamodel/element_creation.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "datamodel_fixture.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using datamodel::clsDataElement;
using platform::Variant;

class ElementCreationTest : public DataModelTest {};

TEST_F(ElementCreationTest, LengthAndInitialValueFollowTheTypeRules) {
    struct Case {
        const char* name;
        Variant initial;
        int32_t type;
        int32_t length;
        int32_t expectedLength;
        int expectedBytes;  // -1: the initial value stays as given
    };
    // Length -1 becomes 10 for type 14, 17 for type 13 and 1 for type 10, while types 1, 15 and
    // the unknown 40 get 0. An explicit 0 is kept and not taken for "default". Only type 1 with a
    // positive length and a non-empty scalar turns the initial value into an array; the empty
    // value with length 8 stays empty.
    const Case cases[] = {
        {"string default", Variant("ab"), 14, -1, 10, -1},
        {"string 32", Variant("ab"), 14, 32, 32, -1},
        {"bytes 25 from 0", Variant(0), 1, 25, 25, 25},
        {"bytes default", Variant(0), 1, -1, 0, -1},
        {"bytes empty", Variant(), 1, 8, 8, -1},
        {"boolean", Variant(false), 10, -1, 1, -1},
        {"decimal", Variant(0), 15, -1, 0, -1},
        {"explicit zero", Variant(1.5), 9, 0, 0, -1},
        {"date13", Variant(), 13, -1, 17, -1},
        {"unknown type", Variant(), 40, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the element name. It must be unique in the table, because the
        // shared container refuses duplicates.
        auto e = datamodel::CreateDataElement(Params(), c.name, c.initial, c.type, c.length);
        EXPECT_EQ(e->ValueTypeLength, c.expectedLength);
        if (c.expectedBytes < 0) {
            EXPECT_TRUE(platform::StrictEquals(e->InitialValue, c.initial));
            // The variant type is compared as well, so that a silent conversion, say to another
            // integer width, is noticed.
            EXPECT_EQ(e->InitialValue.VarType(), c.initial.VarType());
        } else {
            // An ASSERT, so that BytesRef below is not used on a value that is no byte array.
            ASSERT_TRUE(e->InitialValue.IsByteArray());
            EXPECT_EQ(e->InitialValue.BytesRef().Items,
                      std::vector<uint8_t>(static_cast<size_t>(c.expectedBytes), 0));
        }
    }
}

// The scalar fills each position: 7 with length 3 gives 7, 7, 7. A value above 255 raises an
// error; 300 is not cut down to its low byte 44.
TEST_F(ElementCreationTest, ByteArrayRepeatsTheScalarAsBytes) {
    auto e = datamodel::CreateDataElement(Params(), "b", Variant(int16_t{7}), 1, 3);
    ASSERT_TRUE(e->InitialValue.IsByteArray());
    EXPECT_EQ(e->InitialValue.BytesRef().Items, (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_THROW(datamodel::CreateDataElement(Params(), "c", Variant(300), 1, 3),
                 platform::VbError);
}

TEST_F(ElementCreationTest, EveryElementStartsWithTheCreationDefaults) {
    auto e = datamodel::CreateDataElement(Params(), "p1/p1", Variant(1.5F), 8, -1);
    // The returned element is the one stored in the container, not a copy, so callers can go on
    // setting its fields.
    EXPECT_EQ(Params().Find("p1/p1"), e);
    EXPECT_EQ(e->Name, "p1/p1");
    EXPECT_EQ(e->ElementMode, 144);
    EXPECT_EQ(e->RequiredUserLevel, 1);
    EXPECT_EQ(e->ControlType(), 1);
    // The braced list compiles only while all its fields have the same type; a field of another
    // width needs a check of its own.
    for (int16_t v :
         {e->HARTParamReadCommand, e->HARTParamWriteCommand, e->ReadResponsePosition,
          e->WriteRequestPosition, e->WriteResponsePosition, e->ReadUnitResponsePosition,
          e->WriteUnitRequestPosition, e->WriteUnitResponsePosition, e->ReadIndexRequestPosition,
          e->WriteIndexRequestPosition}) {
        EXPECT_EQ(v, -1);
    }
    EXPECT_EQ(e->ScalingFactor, 1.0F);
    EXPECT_TRUE(e->bPackedCoding);
    EXPECT_FALSE(e->bBitEncoding);
    EXPECT_EQ(e->AccessMask, 255);
    EXPECT_TRUE(e->Validity());
    EXPECT_TRUE(e->InUse());
    EXPECT_FALSE(e->ParamOptional());
    EXPECT_EQ(e->StatusFlags(), 0);
    EXPECT_EQ(e->CurValueListIndex(), 0);
    EXPECT_EQ(e->ValueTypeInDevice, 0);
    EXPECT_EQ(e->nUnit, 0);
    // Values other than the initial one wait for a new data set or a load.
    EXPECT_TRUE(e->TransientValue.IsEmpty());
    Variant low;
    Variant high;
    // An element of type 8 starts without a range; the test below shows that type 14 gets one.
    EXPECT_FALSE(e->GetRange(0, low, high));
}

// Packed ASCII has 64 characters of six bits each, codes 32 to 95. They are set as range 0, and
// there is no range 1.
TEST_F(ElementCreationTest, TextElementsGetThePackedAsciiRange) {
    auto e = datamodel::CreateDataElement(Params(), "t", Variant(""), 14, 32);
    Variant low;
    Variant high;
    ASSERT_TRUE(e->GetRange(0, low, high));
    EXPECT_EQ(low.VarType(), platform::vbInteger);
    EXPECT_EQ(low.NumericValue(), 32);
    EXPECT_EQ(high.VarType(), platform::vbInteger);
    EXPECT_EQ(high.NumericValue(), 95);
    EXPECT_FALSE(e->GetRange(1, low, high));

    // A text element that widens its range keeps the others' range untouched.
    auto other = datamodel::CreateDataElement(Params(), "u", Variant(""), 14, -1);
    e->SetRange(0, Variant(32), Variant(126));
    ASSERT_TRUE(other->GetRange(0, low, high));
    // Still 95 and not 126. The default range is shared between text elements, so SetRange has to
    // give the changed element a range of its own.
    EXPECT_EQ(high.NumericValue(), 95);
}

TEST_F(ElementCreationTest, DuplicateNameIsRefusedByTheContainer) {
    datamodel::CreateDataElement(Params(), "A", Variant(), 0, -1);
    try {
        // Differs from the first name only in case, so the container compares names without regard
        // to case.
        datamodel::CreateDataElement(Params(), "a", Variant(), 0, -1);
        FAIL() << "duplicate accepted";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.Number(), platform::vbErrKeyExists);
    }
    // The refused element must not be left behind in the container, and the first one stays.
    EXPECT_EQ(Params().Count(), 1u);
}

// Guards the memory cost per element, which counts because a model holds one such object for each
// parameter. A new member of clsDataElement or more data on the heap can break these limits.
TEST_F(ElementCreationTest, ElementStaysSmall) {
    // A typical device parameter: a float value member with label, help, unit and range.
    auto e = datamodel::CreateDataElement(Params(),
                                          "p42103_32_messwert_klemme_a/"
                                          "p42103_32_messwert_klemme_a",
                                          Variant(0.0F), 8, -1);
    e->TransientValue = e->InitialValue;
    e->SetLabel("Measured value terminal A");
    e->SetHelp("Selects the measured value that terminal A shows on its output.");
    e->SetRange(0, Variant(0.0), Variant(100.0));
    e->SetValueFormat("0.00");
    // Taken after the texts, the range and the format are set, since these are what takes heap
    // memory here.
    const size_t heap = e->ApproxHeapBytes();
    // Stores the figures in the XML test report, so that growth below the limits can be followed
    // too.
    RecordProperty("sizeof_clsDataElement", static_cast<int>(sizeof(clsDataElement)));
    RecordProperty("typical_heap_bytes", static_cast<int>(heap));
    std::printf("sizeof(clsDataElement) = %zu, typical heap = %zu bytes\n", sizeof(clsDataElement),
                heap);
    EXPECT_LE(sizeof(clsDataElement), 360u);
    EXPECT_LT(heap, 400u);

    // A text element shares the default range; an element without texts has no side struct.
    auto text = datamodel::CreateDataElement(Params(), "t", Variant("HART"), 14, 8);
    // Exactly zero: neither the shared range nor the short value "HART" counts as heap memory of
    // this element.
    EXPECT_EQ(text->ApproxHeapBytes(), 0u);
}

}  // namespace
}  // namespace datamodel_test
