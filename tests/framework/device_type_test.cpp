#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/dtm_context.h"
#include "framework/dtm_device_type.h"
#include "framework/xml_helpers.h"

namespace framework {
namespace {

namespace fs = std::filesystem;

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

std::string Type(const std::string& attributes) {
    return "<fdt:DtmDeviceType xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" " + attributes + "/>";
}

TEST(DtmDeviceTypeTest, ParsesIdsNamesLanguagesAndEntryData) {
    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(kDeviceType));
    EXPECT_EQ(type.ManufacturerId().VarType(), platform::vbLong);
    EXPECT_EQ(platform::CLng(type.ManufacturerId()), 106);
    EXPECT_EQ(platform::CLng(type.DeviceTypeId()), 65);
    EXPECT_EQ(platform::CLng(type.DeviceRevision()), 2);
    EXPECT_EQ(type.SupportedLanguages(), (std::vector<int32_t>{9, 7}));
    EXPECT_EQ(type.Name(), "TQZ410");
    EXPECT_EQ(type.Vendor(), "TQZ");
    EXPECT_EQ(platform::CStr(type.EntryDataA()), "converter");
    EXPECT_EQ(platform::CStr(type.EntryDataB()), "1.0.0");
    EXPECT_EQ(platform::CStr(type.EntryDataC()), "2026-12-12");
}

TEST(DtmDeviceTypeTest, MissingValuesAreEmptyAndOtherTextStaysText) {
    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(Type("manufacturerId=\"ABC\" deviceTypeId=\"\"")));
    EXPECT_EQ(type.ManufacturerId().VarType(), platform::vbString);
    EXPECT_EQ(platform::CStr(type.ManufacturerId()), "ABC");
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
        EXPECT_EQ(entry ? entry->Name() : "", c.Entry);
    }
}

TEST(DtmDeviceTypeTest, EntryDataOfTheEntryCanBeCopied) {
    DtmDeviceType type;
    ASSERT_TRUE(type.ParseXML(Type("manufacturerId=\"106\" deviceTypeId=\"65\"")));
    auto entry = type.FindSupportedEntry(std::string(kInformation));
    ASSERT_TRUE(entry);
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
    EXPECT_EQ(type.FindSupportedEntry(*context), nullptr);  // no file yet

    std::ofstream(folder / "DTMInformation.xml") << kInformation;
    auto entry = type.FindSupportedEntry(*context);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Name(), "AnyRev");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace framework
