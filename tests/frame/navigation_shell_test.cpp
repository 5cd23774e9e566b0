// The navigation in the terminal session: the instance's tree, a node's page printed as a form
// (the placeholder page stands in for pages not built yet), "no page" for a node whose page
// the component lacks, pictures of the page and of the navigation, and closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "platform/guid.h"
#include "platform/xml.h"
#include "session.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui_frame/placeholder_page.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kZeroPath =
    "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a";
constexpr const char* kPasswordPath = "p43161_32_passwort_setup/p43161_32_passwort_setup";

struct Node {
    std::string Key;
    std::string Caption;
    std::string Ctl;
};

// The first node of the instance's current tree that shown (or hidden) fits the test.
template <class F>
std::optional<Node> FindNode(demo::Session& session, bool hidden, F&& fits) {
    const auto context = session.Frame().Dtm(session.Tag())->DTMContext();
    const auto navigation =
        std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(*context)->Navigation);
    const auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(navigation->CurTreeStructure())) return std::nullopt;
    for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
        if (dtm::IsTreeNodeHidden(node) != hidden) continue;
        Node n{node.GetAttribute("key").value_or(""), node.GetAttribute("caption").value_or(""),
               node.GetAttribute("ctl").value_or("")};
        if (fits(n)) return n;
    }
    return std::nullopt;
}

// The keys of the shown nodes of a tree text, in document order.
std::vector<std::string> ShownKeys(const std::string& tree) {
    std::vector<std::string> keys;
    const auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(tree)) return keys;
    for (const platform::XmlNode& node : dtm::ShownTreeNodes(*doc)) {
        keys.push_back(node.GetAttribute("key").value_or(""));
    }
    return keys;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class NavigationShellTest : public demo::testing::DemoKeptSessionTest {};

TEST_F(NavigationShellTest, TreeListsTheShownNodesIndented) {
    ASSERT_TRUE(Run("new\ntree\n")) << err_.str();
    const std::string out = out_.str();
    SCOPED_TRACE(out);
    EXPECT_NE(out.find("  tree of FT-101:\n"), std::string::npos);
    EXPECT_NE(out.find("\n  Device (Node100)\n    Device information (Node101)\n"),
              std::string::npos);
    const auto hidden = FindNode(*session_, true, [](const Node&) { return true; });
    ASSERT_TRUE(hidden) << "a new instance hides nodes of hardware it lacks";
    EXPECT_EQ(out.find("(" + hidden->Key + ")"), std::string::npos) << hidden->Key;
}

TEST_F(NavigationShellTest, NodesShowTheirPagesAsFormsAndPictures) {
    ui_frame_test::ScopedPlaceholder placeholder("units");
    ui_frame_test::PlaceholderPage::Tags = {kRangePath, std::string("-") + kZeroPath,
                                            kPasswordPath};
    ASSERT_TRUE(Run("new\nset " + std::string(kPasswordPath) + " 4711\n")) << err_.str();
    const auto units =
        FindNode(*session_, false, [](const Node& n) { return n.Ctl == "kv83mt06_1_00.units"; });
    ASSERT_TRUE(units);
    const auto missing = FindNode(*session_, false, [](const Node& n) {
        return n.Ctl.find("no_contents") == std::string::npos && !ui::FindControlClass(n.Ctl);
    });
    const fs::path pageSvg = folder_ / "page.svg";
    const fs::path navSvg = folder_ / "nav.svg";
    out_.str("");
    std::string script = "node \"" + units->Caption + "\" --svg " + pageSvg.string() + "\n" +
                         "nav --svg " + navSvg.string() + "\n";
    if (missing) script += "node " + missing->Key + "\n";
    script += "nav close\nnav close\n";
    EXPECT_FALSE(Run(script)) << "the second close finds nothing open";
    const std::string out = out_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());

    EXPECT_NE(out.find("navigation of FT-101 open (invoke id "), std::string::npos);
    EXPECT_NE(out.find("  node " + units->Caption + " (" + units->Key +
                       ")\n"
                       "  page placeholder: 2 parameters\n"),
              std::string::npos);
    EXPECT_TRUE(std::regex_search(out, std::regex("\n  Value at 100 % of terminal A \\(mass "
                                                  "flow\\) +200 +kg/s +ok\n")));
    EXPECT_EQ(out.find("Value at 0 %"), std::string::npos) << "the hidden row";
    EXPECT_EQ(out.find("4711"), std::string::npos);
    EXPECT_NE(out.find("********"), std::string::npos);
    if (missing) {
        EXPECT_NE(out.find("  node " + missing->Caption + " (" + missing->Key + ")\n  no page\n"),
                  std::string::npos);
    }
    EXPECT_NE(out.find("  navigation closed\n"), std::string::npos);
    EXPECT_NE(err_.str().find("the navigation is not open"), std::string::npos);

    const std::string page = ReadText(pageSvg);
    EXPECT_NE(page.find("<title>placeholder</title>"), std::string::npos);
    const std::string nav = ReadText(navSvg);
    EXPECT_NE(nav.find("<title>ctlNavigContainer</title>"), std::string::npos);
    EXPECT_NE(nav.find(units->Caption), std::string::npos) << "the tree's captions";
    EXPECT_NE(nav.find("<title>placeholder</title>"), std::string::npos) << "the hosted page";
}

TEST_F(NavigationShellTest, NavShowsTheStatusBarAndThePrivateLooksStatusFrames) {
    ASSERT_TRUE(Run("new\n")) << err_.str();
    const struct {
        const char* look;
        bool frames;  // status window and info line
    } looks[] = {{"0", false}, {"1", true}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.look);
        const fs::path navSvg = folder_ / ("nav" + std::string(look.look) + ".svg");
        out_.str("");
        ASSERT_TRUE(Run("set UsedStyleGuide " + std::string(look.look) +
                        "\nnav\nnode Device\nnav --svg " + navSvg.string() + "\nnav close\n"))
            << err_.str();
        const std::string out = out_.str();
        SCOPED_TRACE(out);
        EXPECT_NE(out.find("  status bar: Not connected to the device | The data set "),
                  std::string::npos);
        EXPECT_EQ(out.find("  status window: Disconnected | ") != std::string::npos, look.frames);
        EXPECT_EQ(out.find("  info line: Device\n") != std::string::npos, look.frames);
        const std::string svg = ReadText(navSvg);
        EXPECT_NE(svg.find(">Not connected to the device</text>"), std::string::npos);
        EXPECT_EQ(svg.find(">Disconnected</text>") != std::string::npos, look.frames);
    }
}

// After an upload and after a download alike the data set equals the converter's: the status
// bar and the private look's status window say so, not that it was read.
TEST_F(NavigationShellTest, AfterAnUploadOrADownloadTheStatusSaysTheDataSetEqualsTheDevice) {
    const struct {
        const char* look;
        const char* transfer;
        bool window;  // the look shows the status window
    } rows[] = {{"0", "upload", false},
                {"0", "download", false},
                {"1", "upload", true},
                {"1", "download", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("look ") + row.look + ", " + row.transfer);
        Start(std::string("look") + row.look + row.transfer);
        ASSERT_TRUE(Script("new\nset UsedStyleGuide " + std::string(row.look) +
                           "\nupload\nsave\nnav\n" + row.transfer + "\nnav\n"))
            << err_.str();
        const std::string out = out_.str();
        const size_t last = out.rfind("  status bar: ");
        ASSERT_NE(last, std::string::npos) << out;
        const std::string status = out.substr(last);
        SCOPED_TRACE(status);
        EXPECT_NE(status.find("  status bar: Connected to the device | The data set equals the "
                              "device\n"),
                  std::string::npos);
        EXPECT_EQ(
            status.find("  status window: Connected | Equal to the device\n") != std::string::npos,
            row.window);
        EXPECT_EQ(status.find("read from the device"), std::string::npos);
        EXPECT_EQ(status.find("Read from the device"), std::string::npos);
    }
}

// A download into a converter whose order code the fit check found not to fit, accepted by the
// user, leaves the data status as it was: the set does not equal the device, a saved set stays
// saved. A download whose codes fit makes the set equal the device.
TEST_F(NavigationShellTest, ADownloadAcceptedAsNotFittingLeavesTheDataStatus) {
    const struct {
        const char* Name;
        const char* OrderCode;  // the converter's; "" the simulator's own, which fits
        const char* Before;     // after new
        const char* Download;
        bool Equal;  // the status then says the set equals the device
    } rows[] = {
        {"a new set, the codes do not fit", "QH520114CC", "", "download --accept-misfit\n", false},
        {"a saved set, the codes do not fit", "QH520114CC", "save\n", "download --accept-misfit\n",
         false},
        {"the codes fit", "", "save\n", "download\n", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        options_.OrderCode = row.OrderCode;
        Start(std::string("misfit") + std::to_string(&row - rows));
        ASSERT_TRUE(Script("new\n" + std::string(row.Before) + "nav\n")) << err_.str();
        const std::string before = LastDataSetStatus(out_.str());
        ASSERT_TRUE(Script(std::string(row.Download) + "nav\n")) << err_.str();
        const std::string after = LastDataSetStatus(out_.str());
        if (row.Equal) {
            EXPECT_EQ(after, "The data set equals the device");
        } else {
            EXPECT_EQ(after, before);
            EXPECT_NE(after, "The data set equals the device");
        }
    }
}

TEST_F(NavigationShellTest, UnknownNodeIsRefused) {
    EXPECT_FALSE(Run("new\nnode \"No such node\"\n"));
    EXPECT_NE(err_.str().find("no node 'No such node' in the tree"), std::string::npos)
        << err_.str();
}

// The open navigation follows what a transfer changed: an upload from a converter whose terminal
// B is a pulse output shows that output's node, not the status output the new data set had; with
// the automatic connection, which the upload's own connection starts, the online functions'
// nodes appear too.
class NavigationAfterTransferTest : public demo::testing::DemoKeptSessionTest {
  protected:
    // A new session on a converter of that order code ("" the simulator's own), its instance
    // created and the navigation open.
    void Restart(const std::string& orderCode) {
        options_.OrderCode = orderCode;
        options_.Tag = "FT-" + std::to_string(++m_Sessions);
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nnav\n")) << err_.str();
    }
    std::shared_ptr<ui::ctlNavigContainer> Container() {
        return std::dynamic_pointer_cast<ui::ctlNavigContainer>(
            session_->Interfaces().Control(session_->NavigationId));
    }
    // The shown nodes of the instance's tree, as `tree` lists them.
    std::vector<std::string> InstanceTree() {
        const auto context = session_->Frame().Dtm(session_->Tag())->DTMContext();
        const auto navigation =
            std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(*context)->Navigation);
        return ShownKeys(navigation->CurTreeStructure());
    }

  private:
    int m_Sessions = 0;
};

TEST_F(NavigationAfterTransferTest, TheOpenTreeIsTheUploadedHardwares) {
    struct Case {
        const char* Name;
        bool AutoConnect;
        const char* Node;
    };
    const Case cases[] = {
        {"hardware of the converter", false, "Pulse output B"},
        {"automatic connection", true, "Trend"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        options_.OrderCode = "QH520114CC";
        options_.Tag = "FT-" + std::to_string(++n);
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\n")) << err_.str();
        dtm::DTMStateOf(*session_->Frame().Dtm(session_->Tag())->DTMContext())
            ->DTMOptions->SetAutoConnect(c.AutoConnect);
        ASSERT_TRUE(Run("nav\n")) << err_.str();
        EXPECT_FALSE(Run(std::string("node \"") + c.Node + "\"\n"));
        ASSERT_TRUE(Run(c.AutoConnect ? "connect\nupload\n" : "upload\n")) << err_.str();
        out_.str("");
        EXPECT_TRUE(Run(std::string("node \"") + c.Node + "\"\n")) << err_.str();
        EXPECT_NE(out_.str().find(std::string("node ") + c.Node), std::string::npos) << out_.str();
        if (!c.AutoConnect) {
            EXPECT_FALSE(Run("node \"Status output B\"\n"));
        }
    }
}

// Values that a page's read brings, or the identification wizard's read of the order code,
// change the tree as an upload does: the open tree is the instance's once the transfer ended.
TEST_F(NavigationAfterTransferTest, TheOpenTreeFollowsEveryTransfer) {
    struct Case {
        const char* Name;
        const char* OrderCode;
        const char* Script;
        const char* Shown;    // a node the transfer showed
        const char* Dropped;  // a node the transfer hid
    };
    const Case cases[] = {
        {"a page read brings HART off", "",
         "node HART\nenter \"HART operating mode\" 0\nwrite\nenter \"HART operating mode\" 1\n"
         "node HART\nread\n",
         nullptr, "HART variables"},
        {"a page read brings HART on", "", "node HART\nenter \"HART operating mode\" 0\nread\n",
         "HART variables", nullptr},
        {"the wizard reads the order code", "QH520114CC",
         "identify open\npress next\nidentify option 1\npress next\nwait 5s\npress next\n"
         "press next\n",
         "Pulse output B", "Status output B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart(c.OrderCode);
        ASSERT_TRUE(Run(c.Script)) << err_.str();
        EXPECT_EQ(ShownKeys(Container()->GuiTreeStructure()), InstanceTree());
        err_.str("");
        if (c.Shown) {
            EXPECT_TRUE(Run("node \"" + std::string(c.Shown) + "\"\n")) << err_.str();
        }
        if (c.Dropped) {
            EXPECT_FALSE(Run("node \"" + std::string(c.Dropped) + "\"\n"));
            EXPECT_NE(err_.str().find("no node '" + std::string(c.Dropped) + "'"),
                      std::string::npos)
                << err_.str();
        }
    }
}

// A reloaded tree without the selected node closes that node's page and selects the nearest
// node it still shows: after an upload of other hardware, a typed order code, the service
// password withdrawn.
TEST_F(NavigationAfterTransferTest, TheDroppedNodesPageCloses) {
    struct Case {
        const char* Name;
        const char* OrderCode;
        const char* Script;
        const char* Page;      // the page of the dropped node
        const char* Selected;  // the node selected after the reload
    };
    const Case cases[] = {
        {"an upload of other hardware", "QH520114CC", "node \"Status output B\"\nupload\n",
         "status_output_b", "Terminal B (Node1077)"},
        {"a typed order code", "",
         "node \"Status output B\"\nidentify open\npress next\nidentify option 2\n"
         "identify code QH520114CC\npress next\npress next\npress next\nclose-method\n",
         "status_output_b", "Terminal B (Node1077)"},
        {"the service password withdrawn", "",
         "set ServicePassword 5190\nnode \"Service parameters\"\nset ServicePassword 0000\n",
         "service_parameters", "Start page (Node0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart(c.OrderCode);
        ASSERT_TRUE(Run(c.Script)) << err_.str();
        out_.str("");
        EXPECT_TRUE(Run("nav\n")) << err_.str();
        const std::string out = out_.str();
        EXPECT_NE(out.find("  node " + std::string(c.Selected) + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find(std::string("page ") + c.Page), std::string::npos) << out;
        EXPECT_EQ(ShownKeys(Container()->GuiTreeStructure()), InstanceTree());
    }
}

// A method at work refuses to close: it stays open and selected although the tree dropped its
// node, asked once for the user's action; once it has ended, the next reload closes it and,
// with no ancestor left in the tree, selects the start page.
TEST_F(NavigationAfterTransferTest, AMethodAtWorkKeepsItsDroppedNode) {
    Restart("");
    ASSERT_TRUE(
        Run("connect\nset ServicePassword 5190\nnode \"Current output A trim\"\n"
            "press next\n"))
        << err_.str();
    out_.str("");
    ASSERT_TRUE(Run("set ServicePassword 0000\nnav\n")) << err_.str();
    std::string out = out_.str();
    const std::string busy = "GUI cannot be closed or changed because it is busy!";
    const size_t first = out.find(busy);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(busy, first + 1), std::string::npos) << "asked once\n" << out;
    EXPECT_NE(out.find("  node Current output A trim (Node1432)\n  Trim_Curr_Out_A  step 1 of 3"),
              std::string::npos)
        << out;

    out_.str("");
    ASSERT_TRUE(Run("press cancel\nset ServicePassword 0001\nnav\n")) << err_.str();
    out = out_.str();
    EXPECT_EQ(out.find(busy), std::string::npos) << out;
    EXPECT_NE(out.find("  node Start page (Node0)\n"), std::string::npos) << out;
    EXPECT_EQ(ShownKeys(Container()->GuiTreeStructure()), InstanceTree());
}

// A method kept open although the tree dropped its node goes as soon as it is back at its start
// with nothing it owes on the line (after Cancel, after its last step): no refusal boxes again,
// the nearest node the tree shows is selected, and no run starts from the dropped node. Its
// refusal boxes show once, at the action that dropped the node: not at the reloads an open live
// list's reads cause, nor at the Cancel; nav close still asks it and shows them.
TEST_F(NavigationAfterTransferTest, AMethodWhoseNodeIsGoneClosesOnceItIsIdle) {
    struct Case {
        const char* Name;
        const char* OrderCode;
        const char* ToWork;    // opens the method and drops its node while it works
        const char* ToIdle;    // brings the method back to its start
        const char* Selected;  // the node selected then
    };
    const Case cases[] = {
        {"trim, service password withdrawn, Cancel", "",
         "connect\nset ServicePassword 5190\nnode \"Current output A trim\"\npress next\n"
         "set ServicePassword 0000\n",
         "press cancel\n", "Start page (Node0)"},
        {"current calibration, terminal A a pulse output after an upload, Cancel", "QH520114CC",
         "connect\nnode \"Current output A calibration\"\npress next\nupload\n", "press cancel\n",
         "Terminal A (Node700)"},
        {"trim, service password withdrawn, the live list reads, Cancel", "",
         "connect\nset ServicePassword 5190\nnode \"Current output A trim\"\npress next\n"
         "set ServicePassword 0000\nopen-ui 41\nwait 30s\nnav\n",
         "press cancel\n", "Start page (Node0)"},
        {"trim, service password withdrawn, the live list opened, Cancel", "",
         "connect\nset ServicePassword 5190\nnode \"Current output A trim\"\npress next\n"
         "set ServicePassword 0000\nopen-ui 41\nnav\n",
         "press cancel\n", "Start page (Node0)"},
    };
    const std::string busy = "GUI cannot be closed or changed because it is busy!";
    const auto shownOnce = [&](const std::string& out) {
        const size_t first = out.find(busy);
        return first != std::string::npos && out.find(busy, first + 1) == std::string::npos;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart(c.OrderCode);
        ASSERT_TRUE(Run(c.ToWork)) << err_.str();
        EXPECT_TRUE(shownOnce(out_.str())) << out_.str();
        out_.str("");
        EXPECT_FALSE(Run("nav close\n"));
        EXPECT_TRUE(shownOnce(out_.str())) << out_.str();
        out_.str("");
        ASSERT_TRUE(Run(c.ToIdle)) << err_.str();
        EXPECT_EQ(out_.str().find(busy), std::string::npos) << out_.str();
        out_.str("");
        ASSERT_TRUE(Run("nav\n")) << err_.str();
        const std::string out = out_.str();
        EXPECT_EQ(out.find(busy), std::string::npos) << out;
        if (c.Selected) {
            EXPECT_NE(out.find("  node " + std::string(c.Selected) + "\n"), std::string::npos)
                << out;
        }
        EXPECT_EQ(out.find(" step "), std::string::npos) << "no method hosted\n" << out;
        EXPECT_EQ(ShownKeys(Container()->GuiTreeStructure()), InstanceTree());
        err_.str("");
        EXPECT_FALSE(Run("press next\n"));
        EXPECT_NE(
            err_.str().find("node " + std::string(c.Selected) + " is current, not a device method"),
            std::string::npos)
            << err_.str();
    }
}

// A method that method NAME opened, as the tree's node would, closes once the tree no longer
// shows its node and it is back at its start with nothing owed: at once when it is idle, after
// Cancel when it was at work. No run starts from it afterwards.
TEST_F(NavigationAfterTransferTest, AMethodOpenedByNameClosesWhenTheTreeDropsItsNode) {
    struct Case {
        const char* Name;
        const char* OrderCode;
        const char* Open;     // opens the method
        const char* Drop;     // makes the tree drop its node
        const char* ToIdle;   // brings it back to its start ("" when it is there)
        const char* Control;  // the method's control
    };
    const Case cases[] = {
        {"trim, service password withdrawn", "",
         "connect\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\n",
         "set ServicePassword 0000\n", "", "Trim_Curr_Out_A"},
        {"trim at work, service password withdrawn, Cancel", "",
         "connect\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\n",
         "set ServicePassword 0000\n", "press cancel\n", "Trim_Curr_Out_A"},
        {"current calibration, terminal A a pulse output after an upload", "QH520114CC",
         "connect\nmethod Calib_Curr_out_A\n", "upload\n", "", "Calib_Curr_out_A"},
        {"current calibration at work, terminal A a pulse output after an upload, Cancel",
         "QH520114CC", "connect\nmethod Calib_Curr_out_A\npress next\n", "upload\n",
         "press cancel\n", "Calib_Curr_out_A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart(c.OrderCode);
        ASSERT_TRUE(Run(c.Open)) << err_.str();
        const std::string closed = "device method " + std::string(c.Control) + " closed: the tree";
        out_.str("");
        ASSERT_TRUE(Run(c.Drop)) << err_.str();
        if (*c.ToIdle != 0) {
            EXPECT_EQ(out_.str().find(closed), std::string::npos) << "at work\n" << out_.str();
            ASSERT_TRUE(Run(c.ToIdle)) << err_.str();
        }
        EXPECT_NE(out_.str().find(closed), std::string::npos) << out_.str();
        err_.str("");
        EXPECT_FALSE(Run("press next\n"));
        EXPECT_NE(
            err_.str().find("the device method " + std::string(c.Control) + " closed on its own"),
            std::string::npos)
            << err_.str();
    }
}

// After a method that was current closes without the user closing it (the tree dropped its
// node), no user interface is current: the commands on it refuse, naming that method, and
// never work another open one (the navigation's zero point), until the user makes one current.
TEST_F(NavigationAfterTransferTest, AfterAMethodClosesOnItsOwnNoUserInterfaceIsCurrent) {
    struct Case {
        const char* Name;
        const char* OrderCode;
        const char* Open;     // opens the method while the navigation shows the zero point
        const char* Close;    // makes it close on its own
        const char* Control;  // the method's control
        const char* Current;  // makes a user interface current again
    };
    const Case cases[] = {
        {"calibration opened by name, an upload makes its terminal a pulse output", "QH520114CC",
         "connect\nnode \"Zero-point calibration\"\nmethod Calib_Curr_out_A\n", "upload\n",
         "Calib_Curr_out_A", "nav\n"},
        {"trim opened by name, the service password withdrawn", "",
         "connect\nnode \"Zero-point calibration\"\nset ServicePassword 5190\n"
         "method Trim_Curr_Out_A\n",
         "set ServicePassword 0000\n", "Trim_Curr_Out_A", "node \"Zero-point calibration\"\n"},
        {"trim at work, the service password withdrawn, Cancel", "",
         "connect\nnode \"Zero-point calibration\"\nset ServicePassword 5190\n"
         "method Trim_Curr_Out_A\npress next\n",
         "set ServicePassword 0000\npress cancel\n", "Trim_Curr_Out_A", "nav\n"},
        {"calibration the navigation hosts, an upload drops its node", "QH520114CC",
         "connect\nnode \"Current output A calibration\"\n", "upload\n", "Calib_Curr_out_A",
         "node \"Zero-point calibration\"\n"},
    };
    const std::vector<std::string> refused = {
        "press next\n", "step\n", "enter \"Source of the zero offset\" 1\n",
        "click Next\n", "read\n", "write\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart(c.OrderCode);
        ASSERT_TRUE(Run(c.Open)) << err_.str();
        ASSERT_TRUE(Run(c.Close)) << err_.str();
        const uint64_t sent = session_->Converter()->Line.SentFrom(hart::PipeSide::Master).Blocks;
        for (const std::string& command : refused) {
            SCOPED_TRACE(command);
            out_.str("");
            err_.str("");
            EXPECT_FALSE(Run(command));
            EXPECT_NE(err_.str().find("no user interface is current: the device method " +
                                      std::string(c.Control) + " closed on its own"),
                      std::string::npos)
                << err_.str();
            EXPECT_EQ(out_.str().find("Calib_Zero"), std::string::npos) << out_.str();
        }
        // Nothing went to the converter: no zero-point measurement started.
        EXPECT_EQ(session_->Converter()->Line.SentFrom(hart::PipeSide::Master).Blocks, sent);
        // A user interface the user makes current is worked on again.
        ASSERT_TRUE(Run(c.Current)) << err_.str();
        err_.str("");
        EXPECT_TRUE(Run("form\n")) << err_.str();
    }
}

}  // namespace
