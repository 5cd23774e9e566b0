/*
 * Checks how a device type is read from XML, matched against a catalogue of supported entries, and
 * carried through a context's property bag. The plain tests parse a literal or a small element
 * built by Type, then search kInformation, given as a string or as DTMInformation.xml in the
 * context's XML data folder. The fixture tests go through InitNew, WriteToPropBag and
 * ReadFromPropBag, where the same file supplies what the bag lacks. Tests that use the disk put
 * the process id in the folder name and remove the folder at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/dtm_context.h"
#include "framework/dtm_device_type.h"
#include "framework/xml_helpers.h"
#include "platform/property_bag.h"

namespace framework {
namespace {

namespace fs = std::filesystem;

// The blanks around 65 and the languageId x are deliberate. The first test expects the number 65
// and the languages 9 and 7, so padding is dropped and a language that is no number is skipped
// without failing the parse.
constexpr const char* kDeviceType = R"xml(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <fdt:DtmDeviceType manufacturerId="106" deviceTypeId=" 65 " deviceRevision="2"
                     deviceTypeInformation="converter">
    <fdt:VersionInformation name="TQZ410" vendor="TQZ" version="1.0.0" date="2026-12-12"/>
    <fdt:SupportedLanguages>
      <fdt:LanguageId languageId="9"/>
      <fdt:LanguageId languageId="x"/>
      <fdt:LanguageId languageId="7"/>
    </fdt:SupportedLanguages>
  </fdt:DtmDeviceType>
</FDT>)xml";

// The DTM's catalogue: 106/65 revision 1, and 106/66 for any revision.
constexpr const char* kInformation = R"xml(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmInfo><DtmDeviceTypes>
    <fdt:DtmDeviceType manufacturerId="106" deviceTypeId="65" deviceRevision="1">
      <fdt:VersionInformation name="Rev1" vendor="TQZ" version="1.0" date="2026-01-01"/>
      <fdt:SupportedLanguages><fdt:LanguageId languageId="9"/></fdt:SupportedLanguages>
    </fdt:DtmDeviceType>
    <fdt:DtmDeviceType manufacturerId="106" deviceTypeId="66">
      <fdt:VersionInformation name="AnyRev" vendor="TQZ"/>
    </fdt:DtmDeviceType>
  </DtmDeviceTypes></DtmInfo>
</FDT>)xml";

// Builds a document whose root is the device type element itself, without the FDT wrapper and
// without children, so names and languages are absent. The prefix must be declared here because no
// outer element does it. The attributes go in verbatim, so callers supply the quotes.
std::string Type(const std::string& attributes) {
    return "<fdt:DtmDeviceType xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" " + attributes + "/>";
}

TEST(DtmDeviceTypeTest, ParsesIdsNamesLanguagesAndEntryData) {
    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(kDeviceType));
    // The variant's type is checked apart from its value because CLng in Visual Basic also accepts
    // numeric text and would not show the difference.
    EXPECT_EQ(type.ManufacturerId().VarType(), platform::vbLong);
    EXPECT_EQ(platform::CLng(type.ManufacturerId()), 106);
    EXPECT_EQ(platform::CLng(type.DeviceTypeId()), 65);
    EXPECT_EQ(platform::CLng(type.DeviceRevision()), 2);
    EXPECT_EQ(type.SupportedLanguages(), (std::vector<int32_t>{9, 7}));
    EXPECT_EQ(type.Name(), "TQZ410");
    EXPECT_EQ(type.Vendor(), "TQZ");
    // The three entry data values come from different places: A from deviceTypeInformation on the
    // element itself, B and C from version and date of its VersionInformation child.
    EXPECT_EQ(platform::CStr(type.EntryDataA()), "converter");
    EXPECT_EQ(platform::CStr(type.EntryDataB()), "1.0.0");
    EXPECT_EQ(platform::CStr(type.EntryDataC()), "2026-12-12");
}

TEST(DtmDeviceTypeTest, MissingValuesAreEmptyAndOtherTextStaysText) {
    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(Type("manufacturerId=\"ABC\" deviceTypeId=\"\"")));
    EXPECT_EQ(type.ManufacturerId().VarType(), platform::vbString);
    EXPECT_EQ(platform::CStr(type.ManufacturerId()), "ABC");
    // deviceTypeId is present but empty and deviceRevision is absent; both must end as Empty, not
    // as an empty string or zero.
    EXPECT_TRUE(type.DeviceTypeId().IsEmpty());
    EXPECT_TRUE(type.DeviceRevision().IsEmpty());
    EXPECT_TRUE(type.SupportedLanguages().empty());
    EXPECT_TRUE(type.EntryDataA().IsEmpty());
    EXPECT_TRUE(type.EntryDataB().IsEmpty());
    EXPECT_EQ(type.Name(), "");
}

TEST(DtmDeviceTypeTest, FailedParseChangesNothing) {
    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(kDeviceType));
    // Three ways to fail: no document at all, an element that is never closed, and well-formed XML
    // without a DtmDeviceType. The ids and names of the earlier parse must survive each of them.
    for (const char* xml : {"", "<FDT>", "<FDT><DtmDevice/></FDT>"}) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(type.ParseXML(xml));
        EXPECT_EQ(platform::CLng(type.ManufacturerId()), 106);
        EXPECT_EQ(type.Name(), "TQZ410");
    }
}

TEST(DtmDeviceTypeTest, FindsTheMatchingSupportedEntry) {
    struct Case {
        std::string Attributes;
        std::string Entry;  // name of the entry found, "" for none
    };
    // The revision decides only when both sides have one: 65 without a revision finds Rev1,
    // revision 2 against 1 finds nothing, and 66 with revision 7 finds the entry that states none.
    // Ids match by number, so 0106 and 65.0 count as 106 and 65. With either id missing there is
    // no match.
    const Case cases[] = {
        {"manufacturerId=\"106\" deviceTypeId=\"65\"", "Rev1"},
        {"manufacturerId=\"106\" deviceTypeId=\"65\" deviceRevision=\"1\"", "Rev1"},
        {"manufacturerId=\"0106\" deviceTypeId=\"65.0\"", "Rev1"},
        {"manufacturerId=\"106\" deviceTypeId=\"65\" deviceRevision=\"2\"", ""},
        {"manufacturerId=\"106\" deviceTypeId=\"66\" deviceRevision=\"7\"", "AnyRev"},
        {"manufacturerId=\"107\" deviceTypeId=\"65\"", ""},
        {"manufacturerId=\"106\"", ""},
        {"deviceTypeId=\"65\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attributes);
        DtmDeviceType type;
        ASSERT_TRUE(type.ParseXML(Type(c.Attributes)));
        auto entry = type.FindSupportedEntry(std::string(kInformation));
        // A null entry is mapped to an empty name so one comparison covers both outcomes. This
        // works because both catalogue entries have a name.
        EXPECT_EQ(entry ? entry->Name() : "", c.Entry);
    }
}

TEST(DtmDeviceTypeTest, EntryDataOfTheEntryCanBeCopied) {
    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(Type("manufacturerId=\"106\" deviceTypeId=\"65\"")));
    auto entry = type.FindSupportedEntry(std::string(kInformation));
    ASSERT_TRUE(entry);
    // The Rev1 entry has no deviceTypeInformation, so Empty is what gets copied here, and the last
    // check expects it to stay Empty.
    type.SetEntryDataA(entry->EntryDataA());
    type.SetSupportedLanguages(entry->SupportedLanguages());
    type.SetEntryDataC(entry->EntryDataC());
    type.SetEntryDataB(entry->EntryDataB());
    EXPECT_EQ(type.SupportedLanguages(), std::vector<int32_t>{9});
    EXPECT_EQ(platform::CStr(type.EntryDataB()), "1.0");
    EXPECT_EQ(platform::CStr(type.EntryDataC()), "2026-01-01");
    EXPECT_TRUE(type.EntryDataA().IsEmpty());
}

TEST(DtmDeviceTypeTest, ReadsTheEntriesFromTheContextsXmlDataFolder) {
    const fs::path folder =
        fs::temp_directory_path() / ("device_type_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto context = DTMContext::Create();
    context->XMLHelpers()->SetXMLDataPath(folder);

    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(Type("manufacturerId=\"106\" deviceTypeId=\"66\"")));
    // The missing file gives null, not an error, and that result must not stick: the same context
    // finds the entry once the file exists.
    EXPECT_EQ(type.FindSupportedEntry(*context), nullptr);  // no file yet

    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the lookup reads it.
    std::ofstream(folder / "DTMInformation.xml") << kInformation;
    auto entry = type.FindSupportedEntry(*context);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Name(), "AnyRev");
    fs::remove_all(folder);
}

// --- The device type in the project -----------------------------------------------------------

// A context whose XML data folder is a temporary folder, with or without an information file.
class DeviceTypeProjectTest : public ::testing::Test {
  protected:
    // Uses folder and context although they are declared further down; members are initialised
    // before the constructor body runs.
    DeviceTypeProjectTest() {
        fs::create_directories(folder);
        context->XMLHelpers()->SetXMLDataPath(folder);
    }
    // The tests of one process share this folder name, so it has to go after each test. Otherwise
    // a DTMInformation.xml left behind would spoil the checks that expect no file.
    ~DeviceTypeProjectTest() override { fs::remove_all(folder); }
    void WriteInformation() { std::ofstream(folder / "DTMInformation.xml") << kInformation; }

    const fs::path folder =
        fs::temp_directory_path() / ("device_type_project_" + std::to_string(::getpid()));
    std::shared_ptr<DTMContext> context = DTMContext::Create();
};

TEST_F(DeviceTypeProjectTest, TheDeviceTypeTravelsWithTheProject) {
    WriteInformation();  // must not be consulted: the project has the type
    auto type = std::make_shared<DtmDeviceType>();
    ASSERT_TRUE(type->ParseXML(kDeviceType));
    type->SetSupportedLanguages({9, 7});
    context->InitNew(type);
    platform::PropertyBag bag;
    ASSERT_TRUE(context->WriteToPropBag(bag));

    // Goes through the XML text instead of handing over the bag itself, so the values must also
    // survive being written out and parsed.
    const auto reread = platform::PropertyBag::FromXml(bag.ToXml());
    ASSERT_TRUE(reread.has_value());
    auto loaded = DTMContext::Create();
    loaded->XMLHelpers()->SetXMLDataPath(folder);
    ASSERT_TRUE(loaded->ReadFromPropBag(*reread));
    const DtmDeviceType& t = *loaded->DeviceType();
    EXPECT_EQ(platform::CLng(t.ManufacturerId()), 106);
    EXPECT_EQ(platform::CLng(t.DeviceTypeId()), 65);
    EXPECT_EQ(platform::CLng(t.DeviceRevision()), 2);
    EXPECT_EQ(t.SupportedLanguages(), (std::vector<int32_t>{9, 7}));
    EXPECT_EQ(platform::CStr(t.EntryDataA()), "converter");
    EXPECT_EQ(platform::CStr(t.EntryDataB()), "1.0.0");
    EXPECT_EQ(platform::CStr(t.EntryDataC()), "2026-12-12");
    EXPECT_EQ(t.Name(), "TQZ410");  // the stored names, not those of the information file
    EXPECT_EQ(t.Vendor(), "TQZ");

    // A type without ids or languages comes back as such.
    context->InitNew(nullptr);
    platform::PropertyBag empty;
    ASSERT_TRUE(context->WriteToPropBag(empty));
    // Here loaded still holds TQZ410, so reading must clear the old values. The information file
    // is within reach, yet the type stays empty, unlike a bag without any device type, which takes
    // the file's entry in the last test.
    ASSERT_TRUE(loaded->ReadFromPropBag(empty));
    EXPECT_TRUE(loaded->DeviceType()->ManufacturerId().IsEmpty());
    EXPECT_TRUE(loaded->DeviceType()->SupportedLanguages().empty());
    EXPECT_EQ(loaded->DeviceType()->Name(), "");
}

TEST_F(DeviceTypeProjectTest, StoredIdsWithoutNamesTakeTheNamesOfTheirEntry) {
    // Saved when the project held the ids but not the names.
    platform::PropertyBag bag;
    bag.WriteProperty("DTMContext.DeviceType.ManufacturerId", platform::Variant(106));
    bag.WriteProperty("DTMContext.DeviceType.DeviceTypeId", platform::Variant(66));
    // Revision 3 still leads to AnyRev below, because the 106/66 entry states no revision.
    bag.WriteProperty("DTMContext.DeviceType.DeviceRevision", platform::Variant(3));
    ASSERT_TRUE(context->ReadFromPropBag(bag));
    EXPECT_EQ(context->DeviceType()->Name(), "");  // no information file: no names

    WriteInformation();
    // Reading the same bag again repeats the lookup, so the names appear as soon as the file is
    // there.
    ASSERT_TRUE(context->ReadFromPropBag(bag));
    const DtmDeviceType& t = *context->DeviceType();
    EXPECT_EQ(platform::CLng(t.DeviceTypeId()), 66);  // the stored ids stay
    EXPECT_EQ(platform::CLng(t.DeviceRevision()), 3);
    EXPECT_EQ(t.Name(), "AnyRev");
    EXPECT_EQ(t.Vendor(), "TQZ");

    // Ids the information file does not list leave the names empty.
    bag.WriteProperty("DTMContext.DeviceType.DeviceTypeId", platform::Variant(67));
    // The context holds AnyRev from the previous read; 106/67 matches nothing, and the old names
    // must not linger.
    ASSERT_TRUE(context->ReadFromPropBag(bag));
    EXPECT_EQ(context->DeviceType()->Name(), "");
    EXPECT_EQ(context->DeviceType()->Vendor(), "");
}

TEST_F(DeviceTypeProjectTest, AnOlderProjectTakesTheDtmsOwnDeviceType) {
    const platform::PropertyBag older;  // saved before the device type was stored
    ASSERT_TRUE(context->ReadFromPropBag(older));
    EXPECT_TRUE(context->DeviceType()->ManufacturerId().IsEmpty());  // no information file

    WriteInformation();
    // With no stored ids there is nothing to match, and the result is Rev1, the first of the two
    // entries. Languages, version and date come along with the ids and names.
    ASSERT_TRUE(context->ReadFromPropBag(older));
    const DtmDeviceType& t = *context->DeviceType();
    EXPECT_EQ(platform::CLng(t.ManufacturerId()), 106);
    EXPECT_EQ(platform::CLng(t.DeviceTypeId()), 65);
    EXPECT_EQ(t.SupportedLanguages(), std::vector<int32_t>{9});
    EXPECT_EQ(platform::CStr(t.EntryDataB()), "1.0");
    EXPECT_EQ(platform::CStr(t.EntryDataC()), "2026-01-01");
    EXPECT_EQ(t.Name(), "Rev1");
    EXPECT_EQ(t.Vendor(), "TQZ");
}

}  // namespace
}  // namespace framework
