// Every node of the tree opens in the navigation of the terminal session, for three order codes
// with different I/O hardware and with the service password entered: every node shows its page
// or method and starts it (its Init succeeds), a folder the placeholder page, and every text a
// page shows is visible in its picture. Opening and releasing every page leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "datamodel/data_element.h"
#include "datamodel/param_link.h"
#include "drawn_rows.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "framework/ctl_parameter.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "platform/guid.h"
#include "platform/live_timers.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "rules/io_config_tables.h"
#include "rules/service_access.h"
#include "session.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/page_manager.h"
#include "ui/frame/row_labels.h"
#include "ui/methods/method_template.h"
#include "ui_frame/cut_label_reading.h"
#include "widgets/live_controls.h"

namespace {

namespace fs = std::filesystem;

struct ShownNode {
    std::string Key;
    std::string Ctl;
};

// The nodes shown: neither they nor one of their ancestors hidden.
void CollectShown(const platform::XmlNode& parent, std::vector<ShownNode>& nodes) {
    for (const platform::XmlNode& node : parent.ChildNodes()) {
        if (node.NodeName() != "node" || dtm::IsTreeNodeHidden(node)) continue;
        nodes.push_back(
            {node.GetAttribute("key").value_or(""), node.GetAttribute("ctl").value_or("")});
        CollectShown(node, nodes);
    }
}

std::vector<ShownNode> ShownNodes(demo::Session& session) {
    const auto context = session.Frame().Dtm(session.Tag())->DTMContext();
    const auto navigation =
        std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(*context)->Navigation);
    const auto doc = platform::XmlDocument::Create();
    std::vector<ShownNode> nodes;
    if (!navigation || !doc->LoadXml(navigation->CurTreeStructure())) return nodes;
    for (const platform::XmlNode& root : doc->SelectNodes("/*")) CollectShown(root, nodes);
    return nodes;
}

// Whether the page hosted for the selected node started: the container's page manager records
// a hosted page only when its Init succeeded, and drops a page whose Init failed silently.
std::shared_ptr<widgets::UserControl> HostedPage(demo::Session& session) {
    const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(
        session.Interfaces().Control(session.NavigationId));
    const auto area = container ? container->Browser()->GetNavContainer() : nullptr;
    if (!area || area->GUIControls().empty()) return nullptr;
    return std::dynamic_pointer_cast<widgets::UserControl>(area->GUIControls().back().object);
}

bool HostedPageStarted(demo::Session& session) {
    const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(
        session.Interfaces().Control(session.NavigationId));
    if (!container || !container->PageManager()) return false;
    const auto area = container->Browser()->GetNavContainer();
    if (!area || area->GUIControls().empty()) return false;
    const std::string& hosted = area->GUIControls().back().Name;
    for (const ui::tItem& item : container->PageManager()->Items()) {
        if (item.aName == hosted) return true;
    }
    return false;
}

struct Box {
    int X = 0, Y = 0, W = 0, H = 0;
    bool Contains(int x, int y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
    bool Contains(const Box& b) const {
        return b.X >= X && b.Y >= Y && b.X + b.W <= X + W && b.Y + b.H <= Y + H;
    }
    Box Cut(const Box& b) const {
        const int left = std::max(X, b.X);
        const int top = std::max(Y, b.Y);
        return {left, top, std::max(0, std::min(X + W, b.X + b.W) - left),
                std::max(0, std::min(Y + H, b.Y + b.H) - top)};
    }
};

// The places of the rows a page shows one over the other: two visible rows of one place are
// alternatives whose elements are both valid, which the page overlays as it is told.
std::vector<Box> OverlaidRows(const widgets::UserControl& page) {
    std::map<std::pair<int, int>, std::vector<Box>> byPlace;
    for (const widgets::ControlPtr& control : page.Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row || !row->Visible() || row->Container() != &page) continue;
        byPlace[{row->Left(), row->Top()}].push_back(
            {row->Left(), row->Top(), row->Width(), row->Height()});
    }
    std::vector<Box> overlaid;
    for (const auto& [place, boxes] : byPlace) {
        if (boxes.size() > 1) overlaid.insert(overlaid.end(), boxes.begin(), boxes.end());
    }
    return overlaid;
}

// The texts of a picture that a later opaque rectangle paints over (at the text's anchor
// point, within the clip regions in force), as "text under rect x,y wxh". A text drawn again
// on top of the rectangle that covers it (a button face over its disabled look) is seen, and
// rectangles within the allowed boxes are passed over.
std::vector<std::string> CoveredTexts(const std::string& svg, const std::vector<Box>& allowed) {
    struct Item {
        bool IsText;
        Box Area;             // a rectangle
        std::string Content;  // a text at the point X, Y of Area
    };
    const auto number = [](const std::string& element, const std::string& name) {
        const std::regex attribute(" " + name + "=\"(-?[0-9]+)\"");
        std::smatch m;
        return std::regex_search(element, m, attribute) ? std::stoi(m[1]) : 0;
    };
    const auto boxOf = [&](const std::string& element) {
        return Box{number(element, "x"), number(element, "y"), number(element, "width"),
                   number(element, "height")};
    };
    static const std::regex token(
        R"re(<clipPath id="([^"]+)"><rect ([^>]*)/></clipPath>|<g clip-path="url\(#([^)]+)\)">|<g>|</g>|<rect [^>]*/>|<text [^>]*>[^<]*</text>)re");
    std::map<std::string, Box> clips;
    std::vector<Box> clipStack{{-1000000, -1000000, 2000000, 2000000}};
    std::vector<Item> items;
    for (std::sregex_iterator it(svg.begin(), svg.end(), token), end; it != end; ++it) {
        const std::string element = (*it)[0];
        if ((*it)[1].matched) {
            clips[(*it)[1]] = boxOf(" " + std::string((*it)[2]));
        } else if ((*it)[3].matched) {
            clipStack.push_back(clipStack.back().Cut(clips[(*it)[3]]));
        } else if (element == "<g>") {
            clipStack.push_back(clipStack.back());  // a group that only gives a title
        } else if (element == "</g>") {
            if (clipStack.size() > 1) clipStack.pop_back();
        } else if (element.starts_with("<rect")) {
            if (element.find("fill=\"none\"") != std::string::npos) continue;
            items.push_back({false, clipStack.back().Cut(boxOf(element)), ""});
        } else {
            const size_t open = element.find('>');
            const std::string content =
                element.substr(open + 1, element.size() - open - 1 - std::string("</text>").size());
            if (platform::Trim(content).empty()) continue;
            int x = number(element, "x");
            if (element.find("text-anchor=\"end\"") != std::string::npos) {
                x -= 15;
            } else if (element.find("text-anchor=\"start\"") != std::string::npos) {
                x += 15;
            }
            const int y = number(element, "y") - 30;  // inside the line, above the baseline
            if (clipStack.back().Contains(x, y)) items.push_back({true, {x, y, 0, 0}, content});
        }
    }
    std::vector<std::string> covered;
    for (size_t t = 0; t < items.size(); ++t) {
        if (!items[t].IsText) continue;
        for (size_t r = t + 1; r < items.size(); ++r) {
            const Box& box = items[r].Area;
            if (items[r].IsText || !box.Contains(items[t].Area.X, items[t].Area.Y)) continue;
            if (std::any_of(allowed.begin(), allowed.end(),
                            [&](const Box& a) { return a.Contains(box); })) {
                continue;
            }
            const bool drawnAgain = std::any_of(items.begin() + r + 1, items.end(), [&](auto& i) {
                return i.IsText && i.Content == items[t].Content &&
                       box.Contains(i.Area.X, i.Area.Y);
            });
            if (drawnAgain) continue;
            covered.push_back("\"" + items[t].Content + "\" under rect " + std::to_string(box.X) +
                              "," + std::to_string(box.Y) + " " + std::to_string(box.W) + "x" +
                              std::to_string(box.H));
        }
    }
    return covered;
}

bool RunLines(demo::Session& session, const std::string& script) {
    std::istringstream lines(script);
    return demo::RunShell(session, lines, false);
}

constexpr const char* kOrderCodes[] = {"QH52011100", "QH520114CC", "QH52011D10"};

// The I/O hardware of the order code in the data set, as the device identification sets it.
void ApplyOrderCode(demo::Session& session, const std::string& orderCode) {
    const auto context = session.Frame().Dtm(session.Tag())->DTMContext();
    const auto element =
        datamodel::AsDataElement(context->Parameters()->Item(std::string(rules::kOrderCodePath)));
    element->TransientValue = platform::Variant(orderCode);
    for (const auto mapping :
         {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
          rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
          rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
          rules::Mapping_CNr_To_Counter2_Selection}) {
        EXPECT_TRUE(mapping(*context, element)) << orderCode;
    }
}

// A session with a new instance uploaded from a converter of the order code that measures
// concentration, its I/O hardware applied and the service password entered, in a project
// folder of its own.
class WalkSession {
  public:
    explicit WalkSession(const std::string& orderCode)
        : m_Folder(fs::temp_directory_path() / ("tree_walk_" + platform::NewGuidString(false))) {
        demo::SessionOptions options;
        options.Project = m_Folder.string();
        options.OrderCode = orderCode;
        options.Concentration = true;  // the concentration pages too
        m_Session = std::make_unique<demo::Session>(options, Out, Err, m_In);
        m_Ok =
            Run("new\nconnect\nupload\nset ServicePassword " + rules::ServiceAccessCode() + "\n");
        if (m_Ok) ApplyOrderCode(*m_Session, orderCode);
    }
    ~WalkSession() {
        m_Session.reset();
        std::error_code ec;
        fs::remove_all(m_Folder, ec);
    }
    bool Ok() const { return m_Ok; }
    demo::Session& Session() { return *m_Session; }
    bool Run(const std::string& script) { return RunLines(*m_Session, script); }

    std::ostringstream Out;
    std::ostringstream Err;

  private:
    fs::path m_Folder;
    std::istringstream m_In;
    std::unique_ptr<demo::Session> m_Session;
    bool m_Ok = false;
};

TEST(TreeWalkTest, EveryShownNodeOpensItsControlForThreeOrderCodes) {
    for (const char* orderCode : kOrderCodes) {
        SCOPED_TRACE(orderCode);
        WalkSession walk(orderCode);
        ASSERT_TRUE(walk.Ok() && walk.Run("nav\n")) << walk.Err.str();
        const auto nodes = ShownNodes(walk.Session());
        EXPECT_GT(nodes.size(), 30u);
        for (const ShownNode& node : nodes) {
            SCOPED_TRACE(node.Key + " " + node.Ctl);
            walk.Out.str("");
            EXPECT_TRUE(walk.Run("node " + node.Key + "\n")) << walk.Err.str();
            const std::string shown = walk.Out.str();
            EXPECT_TRUE(ui::FindControlClass(node.Ctl)) << "no control class";
            EXPECT_EQ(shown.find("no contents"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("no page"), std::string::npos) << shown;
            EXPECT_TRUE(HostedPageStarted(walk.Session())) << "Init failed\n" << shown;
            if (node.Ctl.find("no_contents") != std::string::npos) {  // a folder
                EXPECT_NE(shown.find("page no_contents"), std::string::npos) << shown;
            }
            // Every text a page shows is visible in its picture. (A method's step numbers may
            // run on under its Next button when they do not fit between the buttons.)
            const auto page = HostedPage(walk.Session());
            if (page && !std::dynamic_pointer_cast<ui::methods::MethodTemplate>(page)) {
                EXPECT_EQ(CoveredTexts(ui::ControlPicture(*page), OverlaidRows(*page)),
                          std::vector<std::string>{});
            }
        }
        EXPECT_TRUE(walk.Run("nav close\n")) << walk.Err.str();
    }
}

// The rows of a page or method (every step) that show a value but no label beside it, by tag:
// a row draws its label unless its form gives it no label column on purpose, as the right-hand
// row of a pair does (another row of its line ends left of it) and the trend's file path row.
// A command row's caption is its label.
std::vector<std::string> RowsWithoutLabel(const widgets::UserControl& page) {
    std::vector<std::shared_ptr<framework::ctlParameter>> rows;
    for (const widgets::ControlPtr& control : page.Controls()) {
        if (auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control)) {
            rows.push_back(std::move(row));
        }
    }
    const auto rightHandOfPair = [&](const framework::ctlParameter& row) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& left) {
            return left.get() != &row && left->Container() == row.Container() &&
                   left->Top() == row.Top() && left->Left() + left->Width() <= row.Left();
        });
    };
    std::vector<std::string> unlabelled;
    for (const auto& row : rows) {
        if (row->ControlType() == framework::pctlCommandButton || ui::ColumnsOf(*row).Label > 0 ||
            rightHandOfPair(*row) || row->ParameterTag() == "PathToMeasuredValueFile") {
            continue;
        }
        unlabelled.push_back(row->ParameterTag());
    }
    return unlabelled;
}

// The cut labels of a page that a reader could take for another row's label ("cut: label").
std::vector<std::string> CutsOfOtherLabels(const widgets::UserControl& page) {
    const auto shown = ui::ShownRowLabels(page);
    std::vector<std::string> alike;
    for (const auto& [row, label] : shown) {
        for (const auto& [other, unused] : shown) {
            if (other->LabelText() != row->LabelText() &&
                testing_cuts::IsCutOf(label, other->LabelText())) {
                alike.push_back(label + ": " + other->LabelText());
            }
        }
    }
    return alike;
}

// The units a picture draws that are not seen whole inside their column and row.
std::vector<std::string> CutUnits(const std::string& svg) {
    pugi::xml_document picture;
    if (!picture.load_string(svg.c_str())) return {"the picture does not parse"};
    std::vector<std::string> cut;
    for (const testing_pictures::DrawnRow& row : testing_pictures::RowsOf(picture)) {
        if (row.Unit.empty()) continue;
        if (row.UnitLeft < row.UnitClipLeft || row.UnitEnd > row.UnitClipRight ||
            row.UnitClipRight > row.RowRight) {
            cut.push_back(row.Title + ": " + row.Unit);
        }
    }
    return cut;
}

// Every page, method (each of its steps) and observation page of the tree, in both looks: each
// row that shows a value shows its label, a cut label is a cut of its own label only, and every
// unit drawn is drawn whole.
TEST(TreeWalkTest, EveryRowShowingAValueShowsItsLabelInBothLooks) {
    for (const char* look : {"0", "1"}) {
        for (const char* orderCode : kOrderCodes) {
            SCOPED_TRACE(std::string("look ") + look + ", " + orderCode);
            WalkSession walk(orderCode);
            ASSERT_TRUE(walk.Ok() &&
                        walk.Run(std::string("set UsedStyleGuide ") + look + "\nnav\n"))
                << walk.Err.str();
            for (const ShownNode& node : ShownNodes(walk.Session())) {
                SCOPED_TRACE(node.Key + " " + node.Ctl);
                EXPECT_TRUE(walk.Run("node " + node.Key + "\n")) << walk.Err.str();
                const auto page = HostedPage(walk.Session());
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(RowsWithoutLabel(*page), std::vector<std::string>{});
                EXPECT_EQ(CutsOfOtherLabels(*page), std::vector<std::string>{});
                EXPECT_EQ(CutUnits(ui::ControlPicture(*page)), std::vector<std::string>{});
            }
            EXPECT_TRUE(walk.Run("nav close\n")) << walk.Err.str();
        }
    }
}

// What a user interface leaves behind once released: controls, parameter links, entries of
// the GUI manager, timers on the loop, temporary elements in the data set and the set's
// changed mark (the one the release asks the frame to save by).
struct Leftovers {
    size_t Controls = 0;
    size_t Links = 0;
    size_t GUIs = 0;
    size_t Timers = 0;
    size_t Temporary = 0;
    bool operator==(const Leftovers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
    return out << "controls " << l.Controls << ", links " << l.Links << ", GUI entries " << l.GUIs
               << ", timers " << l.Timers << ", temporary elements " << l.Temporary;
}

// The validity bit of every value the project keeps, by element.
std::map<std::string, bool> KeptValidities(demo::Session& session) {
    std::map<std::string, bool> validities;
    for (const auto& element : *session.Frame().Dtm(session.Tag())->DTMContext()->Parameters()) {
        const auto data = datamodel::AsDataElement(element);
        if (data && data->KeepsValue()) validities[data->Name] = data->Validity();
    }
    return validities;
}

// The elements whose kept validity differs between a and b, one a line.
std::string ValidityChanges(const std::map<std::string, bool>& a,
                            const std::map<std::string, bool>& b) {
    std::string changes;
    for (const auto& [name, valid] : b) {
        const auto was = a.find(name);
        if (was == a.end() || was->second != valid) changes += name + "\n";
    }
    return changes;
}

Leftovers Count(demo::Session& session) {
    const auto context = session.Frame().Dtm(session.Tag())->DTMContext();
    Leftovers l{widgets::LiveControlCount(), datamodel::clsParamLink::LiveCount(),
                context->GUIManager()->Count(), platform::LiveTimerCount(), 0};
    for (const auto& element : *context->Parameters()) {
        const auto data = datamodel::AsDataElement(element);
        if (data && data->Temporary) ++l.Temporary;
    }
    return l;
}

// Every node of a saved set opened and released in turn: while the container is open, each
// folder node (which hosts the placeholder page) finds what the first one found; once the
// container is closed and the page manager's deferred releases have run, what was there before
// it opened. Looking at a page changes no value: the set stays saved throughout, but where a
// page changes the validity the project keeps (the service parameters clear some), which marks
// the set changed as a changed value does.
TEST(TreeWalkTest, OpeningAndReleasingEveryPageLeavesNothingBehind) {
    for (const char* orderCode : kOrderCodes) {
        SCOPED_TRACE(orderCode);
        WalkSession walk(orderCode);
        ASSERT_TRUE(walk.Ok() && walk.Run("save\n")) << walk.Err.str();
        const Leftovers before = Count(walk.Session());
        EXPECT_EQ(before.Temporary, 0u);
        const auto params =
            walk.Session().Frame().Dtm(walk.Session().Tag())->DTMContext()->Parameters();
        EXPECT_EQ(params->DataSetModified(), 0);
        const std::map<std::string, bool> saved = KeptValidities(walk.Session());
        std::string changedSoFar;
        ASSERT_TRUE(walk.Run("nav\n")) << walk.Err.str();
        std::optional<Leftovers> withoutPage;
        for (const ShownNode& node : ShownNodes(walk.Session())) {
            SCOPED_TRACE(node.Key + " " + node.Ctl);
            EXPECT_TRUE(walk.Run("node " + node.Key + "\n")) << walk.Err.str();
            const std::string changed = ValidityChanges(saved, KeptValidities(walk.Session()));
            changedSoFar += changed;
            // The set is marked where a kept validity differs from the file's, and only after
            // a page changed one.
            if (!changed.empty()) {
                EXPECT_NE(params->DataSetModified(), 0) << changed;
            }
            if (changedSoFar.empty()) {
                EXPECT_EQ(params->DataSetModified(), 0);
            }
            if (node.Ctl.find("no_contents") == std::string::npos) continue;
            walk.Session().Loop().AdvanceTime(1000);
            if (!withoutPage) withoutPage = Count(walk.Session());
            EXPECT_EQ(Count(walk.Session()), *withoutPage);
        }
        EXPECT_TRUE(walk.Run("nav close\nwait 1s\n")) << walk.Err.str();
        EXPECT_EQ(Count(walk.Session()), before);
        EXPECT_EQ(params->DataSetModified() != 0, !changedSoFar.empty()) << changedSoFar;
    }
}

}  // namespace
