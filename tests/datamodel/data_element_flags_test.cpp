/*
 * Checks how a data element keeps its status word and what follows from it: validity, optional and
 * in-use state, the communication-error field, and the upload, download and command decisions. The
 * tests change an element through its setters, then read back the live word or, by way of a
 * property bag, the saved one. The two differ: the live word shows bits 24 to 27 as 0, while the
 * saved word carries them. The last two tests turn to the values, their reset and their subtype.
 */
#include <gtest/gtest.h>

#include "datamodel/value_types.h"
#include "datamodel_fixture.h"

namespace datamodel_test {
namespace {

using platform::Variant;

class DataElementFlagsTest : public DataModelTest {
  protected:
    datamodel::DataElementRef Element() { return Create("e", Variant(1), 2); }

    // The flag word as the project stores it: needed bit and bits 24 to 27.
    int32_t PersistedFlags(datamodel::clsDataElement& e) {
        // A new bag for each call holds just this one write, so a test can compare the saved word
        // before and after a change. The entry's key is the element name plus ".Flags", here
        // "e.Flags".
        platform::PropertyBag bag;
        e.IPrivateDataElement_WriteToPropBag(bag, Ctx());
        return platform::CLng(bag.ReadProperty(e.Name + ".Flags"));
    }
};

TEST_F(DataElementFlagsTest, StatusFlagsNeitherShowNorChangeTheProtectedBits) {
    auto e = Element();
    e->SetStatusFlags(static_cast<int32_t>(0xFFFFFFFF));
    // The input-error field is derived from the value, never written.
    EXPECT_EQ(static_cast<uint32_t>(e->StatusFlags()), 0xF0FF0FFFu);
    // The live word shows the protected bits as 0 either way, so the accessors have to prove that
    // writing all ones left them alone.
    EXPECT_TRUE(e->Validity());
    EXPECT_FALSE(e->ParamOptional());
    // Bit 27 stays clear, bit 26 (in use) stays set; the needed bit came in.
    EXPECT_EQ(PersistedFlags(*e), 0x5000008);

    e->SetValidity(false);
    // Setting the validity bit through the flag word must not undo SetValidity(false).
    e->SetStatusFlag(datamodel::sfValidity);
    EXPECT_FALSE(e->Validity());
    e->SetStatusFlags(0);
    EXPECT_EQ(e->StatusFlags(), 0);
    // A use the rules derive is written as used (a load derives it again); a kept one as kept.
    EXPECT_EQ(PersistedFlags(*e), 0x5000000);
    // The saved words differ in two bits: 0x5000000 is bits 24 and 26, 0xC000000 is bits 26 and
    // 27. A kept "not valid" is saved with bit 24 clear and bit 27 set, whereas SetValidity(false)
    // alone still saved bit 24 as set.
    e->KeepValidity(false);
    EXPECT_EQ(PersistedFlags(*e), 0xC000000);
    e->SetValidity(true);
    e->ClearStatusFlag(static_cast<int32_t>(0xFFFFFFFF));
    EXPECT_TRUE(e->Validity());
    EXPECT_TRUE(e->InUse());
}

TEST_F(DataElementFlagsTest, SetAndClearWorkOnWholeFields) {
    auto e = Element();
    e->SetStatusFlag(datamodel::sfReadOnly | datamodel::sfInputOutOfRange);
    EXPECT_EQ(e->StatusFlags(), 0x1);  // an input error is the value's own, never written
    // The mask fills bits 16 to 19 in one call and leaves the read-only bit beside them: 0x1 |
    // 0xF0000 = 0xF0001.
    e->SetStatusFlag(datamodel::sfCommErrorMask);
    EXPECT_EQ(e->StatusFlags(), 0xF0001);
    e->ClearStatusFlag(datamodel::sfCommErrorMask);
    EXPECT_EQ(e->StatusFlags(), 0x1);
    e->SetParamDynamic(true);
    EXPECT_TRUE(e->ParamDynamic());
    EXPECT_EQ(e->StatusFlags(), 0x3);
    e->SetParamDynamic(false);
    EXPECT_EQ(e->StatusFlags(), 0x1);
}

TEST_F(DataElementFlagsTest, InUseIsTrueForEveryElementThatIsNotOptional) {
    auto e = Element();
    // The call has no visible effect while the element is not optional, yet InUse reads false as
    // soon as it becomes optional, without a second SetInUse(false).
    e->SetInUse(false);
    EXPECT_TRUE(e->InUse());
    e->SetParamOptional(true);
    EXPECT_FALSE(e->InUse());
    e->SetInUse(true);
    EXPECT_TRUE(e->InUse());
    e->SetParamOptional(false);
    e->SetInUse(false);
    EXPECT_TRUE(e->InUse());
}

TEST_F(DataElementFlagsTest, OptSelectableImpliesOptional) {
    auto e = Element();
    EXPECT_FALSE(e->ParamOptSelectable());
    e->SetParamOptSelectable(true);
    EXPECT_TRUE(e->ParamOptional());
    EXPECT_TRUE(e->ParamOptSelectable());
    // The implication runs one way: giving up selectable leaves the element optional.
    e->SetParamOptSelectable(false);
    EXPECT_TRUE(e->ParamOptional());
    EXPECT_FALSE(e->ParamOptSelectable());
    // Selectable only counts while the element is optional.
    e->SetParamOptSelectable(true);
    e->SetParamOptional(false);
    EXPECT_FALSE(e->ParamOptSelectable());
}

TEST_F(DataElementFlagsTest, CommunicationErrorField) {
    const struct {
        uint32_t field;
        int32_t expected;
    } cases[] = {{0, 0},       {0x10000, 0x10000}, {0x90000, 0x90000},
                 {0xA0000, 0}, {0xE0000, 0},       {0xF0000, 0x20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto e = Create("c" + std::to_string(c.field), Variant(), 2);
        // The extra bits 0, 12 to 15 and 22 must not leak into the result. Field 0x90000 comes
        // back unchanged, 0xA0000 gives 0 and 0xF0000 gives 0x20000.
        e->SetStatusFlags(static_cast<int32_t>(c.field | 0x40F001));
        EXPECT_EQ(e->GetCommErrorOfStatusFlag(), c.expected);
    }
}

// Mode bit 1 stands for upload, 2 for download and 4 for a device command. Download and command
// also need a user level that reaches the required one: level 1 against 2 refuses both. Upload
// passes at level 0 against 4 and even without validity. Mode 144 has none of the three bits, so
// nothing is allowed.
TEST_F(DataElementFlagsTest, TransferDecisionsFollowModeUseAndUserLevel) {
    const struct {
        const char* name;
        int32_t mode;
        int32_t required;
        int32_t level;
        bool valid;
        bool optionalUnused;
        bool upload;
        bool download;
        bool command;
    } cases[] = {
        {"download at level", 2, 2, 2, true, false, false, true, false},
        {"download below level", 2, 2, 1, true, false, false, false, false},
        {"download invalid", 2, 1, 2, false, false, false, false, false},
        {"download unused optional", 3, 1, 2, true, true, false, false, false},
        {"upload at any level", 1, 4, 0, false, false, true, false, false},
        {"command at level", 4, 2, 2, true, false, false, false, true},
        {"command below level", 4, 2, 1, true, false, false, false, false},
        {"nothing", 144, 1, 4, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Create(c.name, Variant(), 2);
        e->ElementMode = c.mode;
        e->RequiredUserLevel = c.required;
        e->SetValidity(c.valid);
        // The row using this has mode 3, both upload and download, and is refused both because an
        // unused optional element is not transferred.
        if (c.optionalUnused) {
            e->SetParamOptional(true);
            e->SetInUse(false);
        }
        // The context is shared by all rows, so each row sets its own level before asking.
        Context->UserAccess()->SetUserLevel(c.level);
        EXPECT_EQ(e->IPrivateDataElement_IsUploadParam(Ctx()), c.upload);
        EXPECT_EQ(e->IPrivateDataElement_IsDownloadParam(Ctx()), c.download);
        EXPECT_EQ(e->IPrivateDataElement_IsDeviceCommand(Ctx()), c.command);
    }
}

TEST_F(DataElementFlagsTest, InitNewRestoresValuesAndUnitButKeepsFlags) {
    auto e = Create("v", Variant(1.5), 9);
    e->nInitUnit = kKgPerH;
    e->nUnit = kTPerH;
    e->TransientValue = Variant(7.0);
    e->DeviceValue = Variant(7.0);
    e->PersistentValue = Variant(7.0);
    e->SetStatusFlag(datamodel::sfReadOnly);
    e->SetValidity(false);
    // The 7.0 is replaced by the creation value 1.5, not converted from t/h to kg/h, and the
    // device and persistent values become Empty.
    EXPECT_TRUE(e->IPrivateDataElement_InitNew(true, Ctx()));
    EXPECT_EQ(e->nUnit, kKgPerH);
    EXPECT_TRUE(platform::StrictEquals(e->TransientValue, Variant(1.5)));
    EXPECT_TRUE(e->DeviceValue.IsEmpty());
    EXPECT_TRUE(e->PersistentValue.IsEmpty());
    EXPECT_EQ(e->StatusFlags(), datamodel::sfReadOnly);
    EXPECT_FALSE(e->Validity());
}

TEST_F(DataElementFlagsTest, ValuesKeepTheirSubtypeWhateverTheValueType) {
    // "CommStatus" is a Boolean element that holds numbers.
    auto e = Create("CommStatus", Variant(false), 10);
    // A conversion to Boolean would lose the 3, so the Integer must come back as it was stored.
    e->IPrivateDataElement_SetTransientValue(Variant(int16_t{3}));
    EXPECT_EQ(e->TransientValue.VarType(), platform::vbInteger);
    EXPECT_EQ(e->IPrivateDataElement_TransientValue().NumericValue(), 3);
    e->IPrivateDataElement_SetDeviceValue(Variant("text"));
    EXPECT_EQ(e->DeviceValue.VarType(), platform::vbString);
}

}  // namespace
}  // namespace datamodel_test
