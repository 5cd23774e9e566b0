/*
 * Checks the DTM's shared helpers: reading its name from an XML file, attribute access, look
 * colours, the class registry, non-owning references and opening files through the host. The
 * component folder, the DTM name and the host are process-wide, so the fixture points them at a
 * temporary folder and puts them back after each test. Tests first write files below that folder,
 * then call the helper, which finds them through the global folder. The file-opening tests add a
 * scripted host that records what reaches it.
 */
#include "dtm/common_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dtm/hidden_ref.h"
#include "dtm/trace.h"
#include "platform/component_info.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"
#include "platform/xml.h"

namespace dtm {
namespace {

namespace fs = std::filesystem;

// A component folder of its own; restores the folder and the DTM name afterwards.
class ComponentFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/dtm_common_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        folder_ = root_ / "component";
        fs::create_directories(folder_ / "XMLData");
        // The old values have to be saved before anything is replaced, because TearDown writes
        // them back.
        oldFolder_ = platform::App().Path;
        platform::SetComponentFolder(folder_);
        oldName_ = DTMName();
    }
    void TearDown() override {
        // Drops the scripted host a derived fixture may have installed, so it does not leak into
        // later tests.
        platform::SetHost(nullptr);
        SetDTMName(oldName_);
        platform::SetComponentFolder(oldFolder_);
        // With an error code, remove_all reports a failed clean-up here instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static void WriteFile(const fs::path& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before the helper under test reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The attributes are pasted in as raw XML, so callers pass them complete with quotes and can
    // leave out the name.
    void WriteInformation(const std::string& versionAttributes) {
        WriteFile(folder_ / "XMLData" / "DTMInformation.xml",
                  "<?xml version=\"1.0\"?>\n"
                  "<FDT xmlns=\"x-schema:DTMInformationSchema.xml\" "
                  "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\n"
                  "  <DtmInfo><DtmDeviceTypes><fdt:DtmDeviceType>\n"
                  "    <fdt:VersionInformation " +
                      versionAttributes +
                      "/>\n"
                      "  </fdt:DtmDeviceType></DtmDeviceTypes></DtmInfo>\n"
                      "</FDT>\n");
    }

    fs::path root_;
    fs::path folder_;
    fs::path oldFolder_;
    std::string oldName_;
};

using ReadDTMInformationTest = ComponentFolderTest;

TEST_F(ReadDTMInformationTest, TakesTheNameAttribute) {
    WriteInformation("name=\"Converter DTM\" vendor=\"x\"");
    SetDTMName("old");
    ReadDTMInformation();
    EXPECT_EQ(DTMName(), "Converter DTM");
}

// The element exists here, so the lack of a name counts as an empty one and replaces "old". Only a
// missing file or element keeps the earlier name.
TEST_F(ReadDTMInformationTest, MissingAttributeGivesTheEmptyName) {
    WriteInformation("vendor=\"x\"");
    SetDTMName("old");
    ReadDTMInformation();
    EXPECT_EQ(DTMName(), "");
}

TEST_F(ReadDTMInformationTest, MissingFileOrElementKeepsTheName) {
    SetDTMName("read by an earlier instance");
    ReadDTMInformation();  // no file
    EXPECT_EQ(DTMName(), "read by an earlier instance");

    WriteFile(folder_ / "XMLData" / "DTMInformation.xml", "<FDT><DtmInfo/>");  // not well-formed
    ReadDTMInformation();
    EXPECT_EQ(DTMName(), "read by an earlier instance");

    // This text is well-formed, but no VersionInformation element can be found in it.
    WriteFile(folder_ / "XMLData" / "DTMInformation.xml",
              "<FDT><DtmInfo><DtmDeviceTypes/></DtmInfo></FDT>");
    ReadDTMInformation();
    EXPECT_EQ(DTMName(), "read by an earlier instance");
}

// Two kinds of nothing are kept apart: no node gives an empty Variant, while a node without the
// attribute gives an empty string, the same as an attribute that is present but empty.
TEST(GetXmlAttributeValueTest, NothingMissingAndPresent) {
    auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml("<a name=\"N\" empty=\"\"/>"));
    const platform::XmlNode node = doc->DocumentElement();
    EXPECT_TRUE(GetXmlAttributeValue("name", platform::XmlNode()).IsEmpty());
    const platform::Variant missing = GetXmlAttributeValue("other", node);
    ASSERT_TRUE(missing.IsString());
    EXPECT_EQ(missing.StringRef(), "");
    EXPECT_EQ(platform::CStr(GetXmlAttributeValue("name", node)), "N");
    EXPECT_EQ(platform::CStr(GetXmlAttributeValue("empty", node)), "");
}

// Red is in the lowest byte and blue in the highest: 57, 115 and 188 are hex 39, 73 and BC, which
// gives 0xBC7339.
TEST(ColoursTest, PrivateLookColours) {
    EXPECT_EQ(StandardBlue(), 57 + 256 * 115 + 65536 * 188);
    EXPECT_EQ(StandardBlue(), 0xBC7339);
    EXPECT_EQ(PageBackColor(), 203 + 256 * 225 + 65536 * 241);
    EXPECT_EQ(PageBackColor(), 0xF1E1CB);
}

TEST(ProgIdRegistryTest, RegisteredClassesAreFoundIgnoringCase) {
    platform::Guid id;
    ASSERT_TRUE(platform::CreateGuid(id));
    RegisterClass("kv83mt06_1_00.TestControl", id);

    platform::Guid found;
    EXPECT_TRUE(GetCLSIDFromProgID("KV83MT06_1_00.testcontrol", found));
    EXPECT_EQ(found, id);

    const platform::Guid before = found;
    // A failed lookup must leave the output argument as it was, so callers have to test the return
    // value and not the id.
    EXPECT_FALSE(GetCLSIDFromProgID("kv83mt06_1_00.Unknown", found));
    EXPECT_EQ(found, before);

    // The registry outlives the test, so the entry is removed again, which also shows that removal
    // takes effect.
    EXPECT_TRUE(UnregisterClass("kv83mt06_1_00.TestControl"));
    EXPECT_FALSE(GetCLSIDFromProgID("kv83mt06_1_00.TestControl", found));
}

TEST(HiddenRefTest, DoesNotKeepTheObjectAlive) {
    clsHiddenRef ref;
    EXPECT_EQ(ref.Item(), nullptr);
    auto object = std::make_shared<platform::Object>();
    ref.SetItem(object);
    EXPECT_EQ(ref.Item(), object);
    EXPECT_EQ(ref.ItemAs<platform::Object>(), object);
    // The count is still 1 after SetItem and the reads above, so the reference holds no share, and
    // the reset below destroys the object.
    EXPECT_EQ(object.use_count(), 1);
    object.reset();
    EXPECT_EQ(ref.Item(), nullptr);
}

TEST(ObjectFromPointerTest, ReturnsTheSameObject) {
    auto object = std::make_shared<platform::Object>();
    EXPECT_EQ(ObjectFromPointer(object), object);
    EXPECT_EQ(ObjectFromPointer(nullptr), nullptr);
}

class ShellOpenTest : public ComponentFolderTest {
  protected:
    void SetUp() override {
        // The base SetUp has to run first, since it creates the folders used below.
        ComponentFolderTest::SetUp();
        host_ = std::make_shared<platform::ScriptedHost>();
        platform::SetHost(host_);
        fs::create_directories(folder_ / "Docs");
        WriteFile(folder_ / "Docs" / "manual.pdf", "pdf");
        // This file really exists, so refusing it can only be due to its place outside the
        // component folder.
        WriteFile(root_ / "outside.pdf", "pdf");
    }
    std::shared_ptr<platform::ScriptedHost> host_;
};

TEST_F(ShellOpenTest, OpensAnExistingFileInsideTheComponentFolder) {
    // The host receives the resolved path, so the expected one is resolved too; otherwise a
    // symbolic link in the temporary path would make them differ.
    const fs::path file = fs::canonical(folder_ / "Docs" / "manual.pdf");
    EXPECT_TRUE(ShellOpen((folder_ / "Docs" / "manual.pdf").string()));
    // A detour through ".." that stays inside is resolved before the host sees it.
    EXPECT_TRUE(ShellOpen((folder_ / "XMLData" / ".." / "Docs" / "manual.pdf").string()));
    EXPECT_EQ(host_->ShellOpens(), (std::vector<std::string>{file.string(), file.string()}));

    host_->SetShellOpenResult(false);  // no program associated
    EXPECT_FALSE(ShellOpen(file.string()));
}

TEST_F(ShellOpenTest, RefusesEverythingElseWithoutAskingTheHost) {
    // Both links lie inside the folder by name but lead out of it, so checking the path text alone
    // would accept them.
    fs::create_symlink(root_ / "outside.pdf", folder_ / "Docs" / "link.pdf");
    fs::create_directory_symlink(root_, folder_ / "up");
    // The missing file and the two folders lie within bounds but are not existing files. The last
    // case needs its explicit length, or the string would end at the zero character.
    const std::string cases[] = {
        "",
        (root_ / "outside.pdf").string(),
        (folder_ / ".." / "outside.pdf").string(),
        (folder_ / "Docs" / "missing.pdf").string(),
        (folder_ / "Docs").string(),
        folder_.string(),
        (folder_ / "Docs" / "link.pdf").string(),
        (folder_ / "up" / "outside.pdf").string(),
        "/etc/passwd",
        std::string("x\0y", 3),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(ShellOpen(file));
    }
    EXPECT_TRUE(host_->ShellOpens().empty());
}

// "component2" begins with the text "component", so a plain prefix comparison would let this file
// through; the folder must match as a whole path element.
TEST_F(ShellOpenTest, SiblingFolderWithTheSamePrefixIsOutside) {
    fs::create_directories(root_ / "component2");
    WriteFile(root_ / "component2" / "manual.pdf", "pdf");
    EXPECT_FALSE(ShellOpen((root_ / "component2" / "manual.pdf").string()));
    EXPECT_TRUE(host_->ShellOpens().empty());
}

}  // namespace
}  // namespace dtm
