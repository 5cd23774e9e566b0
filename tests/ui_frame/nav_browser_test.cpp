// The navigation browser and the procedures that set up its parts.

#include <gtest/gtest.h>

#include <fstream>

#include "framework/dtm_device_type.h"
#include "framework/xml_helpers.h"
#include "nav_fixture.h"
#include "ui/frame/nav_ctrl_helpers.h"
#include "ui/frame/style_guide_services.h"

namespace ui_frame_test {
namespace {

// Checks ui::NavBrowser and the ui:: procedures that fill its toolbar, headline and tree. Parts
// exist only once a navigation file has loaded, so tests that need one call Open() first. State is
// changed on the Context or in the dictionary; a procedure such as InitToolbar or UpdateHeadline
// then carries it into the part, where the test reads it back. Events are caught by lambdas that
// write to local counters and lists, so their number and order can be compared.
class NavBrowserTest : public NavTest {};

TEST_F(NavBrowserTest, NavigationFileCreatesThePartsAndAnnouncesThem) {
    int loaded = 0;
    Browser->NavigationLoaded.Subscribe([&] { ++loaded; });
    EXPECT_EQ(Browser->GetNavTreeView(), nullptr);
    EXPECT_EQ(Browser->Part("NavStatusBar"), nullptr);
    // Neither a missing file nor the dictionary file is accepted. A refused load returns false,
    // raises no NavigationLoaded and leaves NavigationFile() empty.
    EXPECT_FALSE(Browser->LoadNavigation((Folder() / "XMLData" / "missing.xml").string()));
    EXPECT_FALSE(Browser->LoadNavigation((Folder() / "XMLData" / "DTMDictionary.xml").string()));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(Browser->NavigationFile(), "");

    Open();
    EXPECT_EQ(loaded, 1);
    // The six names are those of kNavigationFile. The name is streamed into the message because
    // all passes fail on the same line.
    for (const char* part : {"NavContainer", "NavHeadline", "NavToolbar", "NavTreeView",
                             "NavStatusBar", "NavStatusBarExt"}) {
        EXPECT_NE(Browser->Part(part), nullptr) << part;
    }
    EXPECT_EQ(Browser->Part("Other"), nullptr);

    // A file that lacks a part loads without the event.
    std::ofstream(Folder() / "XMLData" / "Partial.xml")
        << "<navigation><part name=\"NavTreeView\"/></navigation>";
    // The second load replaces the parts of the first: the tree view is there, but the status bar
    // that Open() had created is gone. The counter stays at 1 because five of the six parts are
    // missing.
    EXPECT_TRUE(Browser->LoadNavigation((Folder() / "XMLData" / "Partial.xml").string()));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Browser->GetNavStatusBar(), nullptr);
    EXPECT_NE(Browser->GetNavTreeView(), nullptr);
}

TEST_F(NavBrowserTest, SelectingANodeHostsItsPageUnderAUniqueName) {
    Open();
    auto tree = Browser->GetNavTreeView();
    tree->SetTreeXML(kTree);
    // All handlers append to one list, so the order between the events is checked as well as their
    // number.
    std::vector<std::string> events;
    Browser->GUIControlCreated.Subscribe(
        [&](const std::shared_ptr<widgets::Control>& control, const std::string& key) {
            events.push_back("created " + control->TypeName() + " " + key);
        });
    Browser->NodeSelected.Subscribe([&] { events.push_back("selected"); });
    bool keep = false;
    // canRelease is passed by reference and carries the answer back: with keep true the page
    // stays. The lambda also captures keep by reference, so flipping it later changes the answer
    // without a new subscription.
    Browser->QueryReleaseGUIControls.Subscribe([&](bool& canRelease) {
        events.push_back("query");
        canRelease = !keep;
    });

    // Nothing is hosted yet, so this first selection raises no "query".
    ASSERT_TRUE(tree->SelectNode("key", "Node0"));  // a folder: the placeholder page
    ASSERT_EQ(Browser->GetNavContainer()->GUIControls().size(), 1u);
    EXPECT_EQ(Browser->GetNavContainer()->GUIControls()[0].object->TypeName(), "no_contents");
    // functionId 40 belongs to Node1 in kTree. Its page takes the place of the placeholder, so the
    // container still holds one control.
    ASSERT_TRUE(tree->SelectNode("functionId", "40"));
    ASSERT_EQ(Browser->GetNavContainer()->GUIControls().size(), 1u);
    const std::string first = Browser->GetNavContainer()->GUIControls()[0].Name;
    // Node1 is already selected, yet selecting it again asks for release and builds a new page.
    // The differing names keep the two instances of the same control type apart.
    ASSERT_TRUE(tree->SelectNode("key", "Node1"));
    const std::string second = Browser->GetNavContainer()->GUIControls()[0].Name;
    EXPECT_NE(first, second);
    // Three selections give 2 + 3 + 3 entries. In each, "created" comes before "selected", so the
    // new page is already hosted when NodeSelected handlers run.
    EXPECT_EQ(events, (std::vector<std::string>{"created no_contents Node0", "selected", "query",
                                                "created ctlStyleGuide Node1", "selected", "query",
                                                "created ctlStyleGuide Node1", "selected"}));

    // A page that refuses its release keeps the page and the selection.
    keep = true;
    EXPECT_FALSE(tree->SelectNode("key", "Node0"));
    EXPECT_EQ(tree->SelectedNode()->Key, "Node1");
    EXPECT_EQ(Browser->GetNavContainer()->GUIControls()[0].Name, second);
    // A page that holds on also blocks loading a navigation file, even this one, which Open()
    // loaded before.
    EXPECT_FALSE(Browser->LoadNavigation((Folder() / "XMLData" / "NavPrivate.xml").string()));
    keep = false;

    // An unknown control opens nothing; hidden nodes and their sub-trees cannot be selected.
    ASSERT_TRUE(tree->SelectNode("key", "Node2"));
    // The selection itself succeeds and the Node1 page is released; only the hosting is skipped,
    // so the container ends up empty.
    EXPECT_TRUE(Browser->GetNavContainer()->GUIControls().empty());
    EXPECT_EQ(tree->SelectedNode()->Text, "Unknown page");
    // Node3 has invisibleStatus "TRUE", Node4 has no flag but lies below Node3, and Node9 does not
    // exist. Node2 above could be selected because an empty flag counts as visible.
    EXPECT_FALSE(tree->SelectNode("key", "Node3"));
    EXPECT_FALSE(tree->SelectNode("key", "Node4"));
    EXPECT_FALSE(tree->SelectNode("key", "Node9"));

    // A new tree keeps the selection on a node it still shows, with its new caption.
    tree->SetTreeXML(R"(<treeview><node key="Node2" caption="Renamed"/></treeview>)");
    // The selection is matched by key: Node2 survives the exchange of the whole tree and takes its
    // caption from the new XML.
    EXPECT_EQ(tree->SelectedNode()->Text, "Renamed");
    // The key is still present, but the node is hidden now, and that ends the selection.
    tree->SetTreeXML(R"(<treeview><node key="Node2" invisibleStatus="true"/></treeview>)");
    EXPECT_FALSE(tree->SelectedNode());
    tree->SetTreeXML(kTree);
    ASSERT_TRUE(tree->SelectNode("key", "Node2"));
    // XML that cannot be parsed does not leave the old tree in place: the selection is gone and
    // Node0 of kTree can no longer be found.
    tree->SetTreeXML("<treeview><node");
    EXPECT_FALSE(tree->SelectedNode());
    EXPECT_FALSE(tree->SelectNode("key", "Node0"));
}

TEST_F(NavBrowserTest, ToolbarClicksReachTheContainerOnlyForUsableButtons) {
    Open();
    std::vector<int32_t> clicks;
    std::vector<std::string> items;
    Browser->ToolbarButtonClick.Subscribe([&](int32_t n) { clicks.push_back(n); });
    Browser->ToolbarMenuItemClick.Subscribe([&](const std::string& k) { items.push_back(k); });
    auto toolbar = Browser->GetNavToolbar();
    // Disabled and hidden are separate flags, and either one is enough to make a click fail.
    toolbar->Button(4)->Enabled = false;
    toolbar->Button(7)->Visible = false;
    toolbar->AddPrintItem("printAll")->Caption = "All";
    EXPECT_TRUE(Browser->ClickToolbarButton(3));
    EXPECT_FALSE(Browser->ClickToolbarButton(4));
    EXPECT_FALSE(Browser->ClickToolbarButton(7));
    // A refused click returns false and raises no event, so the lists below hold just button 3 and
    // "printAll".
    EXPECT_FALSE(Browser->ClickToolbarButton(11));
    EXPECT_TRUE(Browser->ClickPrintItem("printAll"));
    EXPECT_FALSE(Browser->ClickPrintItem("other"));
    EXPECT_EQ(clicks, std::vector<int32_t>{3});
    EXPECT_EQ(items, std::vector<std::string>{"printAll"});
}

TEST_F(NavBrowserTest, ToolbarFollowsTheUserLevel) {
    Open();
    auto toolbar = Browser->GetNavToolbar();
    // Buttons 3 and 4 stand for the read and write rights: level 0 has neither, level 1 enables
    // only button 3, level 3 enables both.
    struct Case {
        int32_t level;
        bool read;
        bool write;
        int refreshes;
    };
    for (const Case& c :
         {Case{0, false, false, 1}, Case{1, true, false, 0}, Case{3, true, true, 0}}) {
        SCOPED_TRACE(c.level);
        Context->UserAccess()->SetUserLevel(c.level);
        // The counter lives on the toolbar, which all three rows share, so it must start from zero
        // for each row.
        toolbar->Refreshes = 0;
        ui::InitToolbar(toolbar, Context.get());
        EXPECT_EQ(toolbar->Button(3)->Enabled, c.read);
        EXPECT_EQ(toolbar->Button(4)->Enabled, c.write);
        EXPECT_EQ(toolbar->Refreshes, c.refreshes);
        // Buttons 1, 7 and 10 come out the same at all three levels tested.
        EXPECT_FALSE(toolbar->Button(1)->Enabled);
        EXPECT_TRUE(toolbar->Button(7)->Enabled);
        EXPECT_FALSE(toolbar->Button(10)->Enabled);
    }
    EXPECT_EQ(toolbar->BackColor, widgets::vbWhite);
    ui::SetToolbarTexts(toolbar, Context.get());
    // The expected caption is the text key itself. Button 2 gets no caption.
    EXPECT_EQ(toolbar->Button(9)->Caption, "ctlNavigContainer_Toolbar_Search");
    EXPECT_EQ(toolbar->Button(2)->Caption, "");
    // Switching off the private dialog hides button 7 on the next UpdateToolbar; the change on the
    // Context alone is not what the test relies on.
    Context->SetPrivateDialogEnabled(false);
    ui::UpdateToolbar(toolbar, nullptr, Context.get());
    EXPECT_FALSE(toolbar->Button(7)->Visible);
    ui::UpdateToolbar(nullptr, nullptr, Context.get());  // no part: nothing happens
}

// Runs the same three procedures under the private look and then under look 0, on one headline.
// The second run must therefore overwrite everything the first one left, such as the empty logo
// and labels.
TEST_F(NavBrowserTest, HeadlineByLook) {
    auto type = std::make_shared<framework::DtmDeviceType>();
    // The vendor expected at the end is read from this same device type object.
    Context->InitNew(type);
    Open();
    auto headline = Browser->GetNavHeadline();
    ui::InitHeadline(headline, Context.get());
    ui::SetHeadlineTexts(headline, Context.get());
    ui::UpdateHeadline(headline, nullptr, Context.get());
    EXPECT_TRUE(headline->Visible);
    EXPECT_EQ(headline->LogoFile, "");
    EXPECT_FALSE(headline->LogoVisible);
    EXPECT_EQ(headline->BackColor, ui::PageBackColor);
    EXPECT_EQ(headline->Font.Name, "Arial");
    int toolTips = 0;
    for (int32_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(headline->ItemAt(i).Label, "");
        // The negated empty() adds 1 for each item that has a tool tip, so the sum is the number
        // of such items: three of six in this look.
        toolTips += !headline->ItemAt(i).ToolTip.empty();
    }
    EXPECT_EQ(toolTips, 3);
    EXPECT_EQ(headline->ItemAt(4).ToolTip, "ctlNavigContainer_Headline_PVToolTip");
    EXPECT_EQ(headline->ItemAt(2).Value, "HART DTM");
    // The private look leaves the vendor item empty; under look 0 the same item shows the vendor.
    EXPECT_EQ(headline->ItemAt(3).Value, "");
    EXPECT_EQ(headline->LinkText(1), "deviceLink");

    SetLook(0);
    ui::InitHeadline(headline, Context.get());
    ui::SetHeadlineTexts(headline, Context.get());
    ui::UpdateHeadline(headline, nullptr, Context.get());
    EXPECT_TRUE(headline->LogoVisible);
    // Only the file name is compared, as the folder depends on where the test runs.
    EXPECT_EQ(std::filesystem::path(headline->LogoFile).filename(), "manufacturer_logo.bmp");
    EXPECT_EQ(headline->ItemAt(3).Label, "ctlNavigContainer_Headline_DeviceVendorNameLabel");
    EXPECT_EQ(headline->ItemAt(5).ToolTip, "ctlNavigContainer_Headline_DeviceVersionToolTip");
    EXPECT_EQ(headline->ItemAt(6).Label, "");
    EXPECT_EQ(headline->ItemAt(3).Value, type->Vendor());
}

TEST_F(NavBrowserTest, TreeTextsExpandReferencesEscapedAndSelectTheStartNode) {
    // "both" is defined in two sections to show which one wins, "fn" exists only among the
    // functions, and "odd" holds characters that have a meaning in XML.
    std::ofstream(Folder() / "XMLData" / "DTMDictionary.xml") << R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys">
      <Entry key="both" text="From keys"/>
      <Entry key="odd" text="A &lt;b&gt; &amp; &quot;c&quot;"/>
    </Section>
    <Section name="DTMFunctions">
      <Entry key="both" label="From functions"/>
      <Entry key="fn" label="Function label"/>
    </Section>
  </Language>
</DTMDictionary>)xml";
    ASSERT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
    ASSERT_TRUE(Context->Dictionary()->SelectLanguage(9, true));
    Open();
    auto tree = Browser->GetNavTreeView();
    // The references sit inside attribute values, so replaced text has to be escaped again.
    // Unescaped, the quotes in "odd" would end the caption attribute early and the tree could not
    // be parsed.
    ui::SetTreeTexts(tree,
                     R"x(<treeview><node key="Node0" functionId="10" caption="$(both)">)x"
                     R"x(<node key="Node1" functionId="40" caption="$(odd) $(fn) $(none)"/>)x"
                     R"x(</node></treeview>)x",
                     Context.get());
    ui::SelectStartNode(tree, Context.get(), 10, "");
    // The "keys" section is preferred over "DTMFunctions" when both know the name.
    EXPECT_EQ(tree->SelectedNode()->Text, "From keys");
    ui::SelectStartNode(tree, Context.get(), 40, "");
    // "fn" falls through to its function label, and the unknown $(none) stays as written.
    EXPECT_EQ(tree->SelectedNode()->Text, "A <b> & \"c\" Function label $(none)");
    // A given key outranks the function id: 40 alone would lead to Node1.
    ui::SelectStartNode(tree, Context.get(), 40, "Node0");
    EXPECT_EQ(tree->SelectedNode()->Key, "Node0");

    // Without a navigation object the tree is empty.
    EXPECT_EQ(ui::LoadTreeStructure(tree, Context.get(), 10), "");
    // The XML set by SetTreeTexts is dropped too, so no old nodes remain.
    EXPECT_EQ(tree->TreeXML(), "");
}

TEST_F(NavBrowserTest, NavigationFileOfALookStaysInsideTheDataFolder) {
    std::filesystem::create_directories(Folder() / "XMLData" / "sub");
    std::ofstream(Folder() / "XMLData" / "sub" / "Nav.xml") << kNavigationFile;
    // Outside.xml has the same valid content as the accepted files, so its refusal can only come
    // from where it lies.
    std::ofstream(Folder() / "Outside.xml") << kNavigationFile;
    const std::string outside = (Folder() / "Outside.xml").string();
    struct Case {
        std::string text;
        bool accepted;
    };
    // What counts is where the path ends up, not whether it contains "..": "sub/../NavPrivate.xml"
    // comes back into XMLData, while "sub/../../Outside.xml" leaves it. An absolute path, a
    // missing file, a folder and an empty entry are refused as well.
    const Case cases[] = {
        {"NavPrivate.xml", true},
        {"sub/Nav.xml", true},
        {"sub/../NavPrivate.xml", true},
        {"../Outside.xml", false},
        {outside, false},
        {"missing.xml", false},
        {"sub", false},
        {"", false},
        {"sub/../../Outside.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before Load reads it.
        std::ofstream(Folder() / "XMLData" / "DTMDictionary.xml")
            << "<DTMDictionary><Language id=\"9\" name=\"English\"><Section name=\"keys\">"
               "<Entry key=\"styleGuidePrivate\" text=\"" +
                   c.text +
                   "\"/>"
                   "<Entry key=\"styleGuideFDT\" text=\"sub/Nav.xml\"/>"
                   "</Section></Language></DTMDictionary>";
        ASSERT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
        ASSERT_TRUE(Context->Dictionary()->SelectLanguage(9, true));
        const std::string name = ui::GetStyleGuideName(Context.get());
        // The FDT entry is valid in every row, so an empty name also shows that a refused private
        // entry does not fall back to it.
        EXPECT_EQ(!name.empty(), c.accepted);
        if (c.accepted) {
            // The name is the data path joined with the entry as written; "sub/.." is not folded
            // away.
            EXPECT_EQ(name, (Context->XMLHelpers()->XMLDataPath() / c.text).string());
        }
    }
    // The dictionary of the last row is still loaded. Its private entry was refused, but look 0
    // reads the FDT entry.
    SetLook(0);
    EXPECT_EQ(std::filesystem::path(ui::GetStyleGuideName(Context.get())).filename(), "Nav.xml");
    EXPECT_EQ(ui::GetStyleGuideName(nullptr), "");
}

TEST_F(NavBrowserTest, ShippedNavigationFilesLoadForBothLooks) {
    for (const char* file : {"NavBrowserPrivate.xml", "NavBrowserFDT.xml"}) {
        int loaded = 0;
        // Each file gets its own browser, so parts of one cannot hide a gap in the other. One
        // event means that no part is lacking.
        auto browser = ui::NavBrowser::Create();
        browser->NavigationLoaded.Subscribe([&] { ++loaded; });
        EXPECT_TRUE(browser->LoadNavigation(
            (std::filesystem::path(DTM_TEST_DATA_DIR).parent_path().parent_path() / "resources" /
             "XMLData" / file)
                .string()));
        EXPECT_EQ(loaded, 1) << file;
    }
}

TEST_F(NavBrowserTest, CommunicationSetFollowsTheChannel) {
    Open();
    ui::UpdateCommunicationSet(Browser, nullptr, Context.get());
    EXPECT_FALSE(Browser->CommunicationSet());
    Comm().SetCommunication(std::make_shared<framework::NavFrame>());
    // The channel is there now, but an update for an unrelated element does not look at it; the
    // one for CommStatus does.
    ui::UpdateCommunicationSet(Browser, Look, Context.get());
    EXPECT_FALSE(Browser->CommunicationSet());
    ui::UpdateCommunicationSet(Browser, CommStatus, Context.get());
    EXPECT_TRUE(Browser->CommunicationSet());
}

}  // namespace
}  // namespace ui_frame_test
