// No text a user sees is a raw dictionary key: the text keys the code names are in the
// dictionary, and walking the whole user interface in the terminal session (every tree node
// and its page for three order codes, every device method the registry makes, step by step as
// far as it goes, and every message box on the way) shows no text that looks like a key.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "framework/ctl_parameter.h"
#include "platform/component_info.h"
#include "platform/guid.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "rules/service_access.h"
#include "session.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_nav_status_window.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/methods/method_template.h"
#include "widgets/user_control.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(DTM_TEST_DATA_DIR) / ".." / ".." / "src";
const fs::path kDictionary =
    fs::path(DTM_TEST_DATA_DIR) / ".." / ".." / "resources" / "XMLData" / "DTMDictionary.xml";

// A text shows a raw key when it is one word of letters, digits, "_" and "." with at least one
// "_" (the form of the dictionary's keys: "ctlNavigContainer_Toolbar_Print"), or when it holds
// a reference that was not expanded.
bool LooksLikeKey(const std::string& text) {
    static const std::regex key("[A-Za-z][A-Za-z0-9.]*_[A-Za-z0-9_.]*");
    const std::string trimmed = platform::Trim(text);
    return trimmed.find("$(") != std::string::npos || std::regex_match(trimmed, key);
}

// What a user reads on a control tree: captions and texts of the visible controls, labels and
// units of the visible parameter rows, nested user controls included. A caption that is still
// its control's name (a design caption no text replaced) is shown as a reference, so that it
// counts as a raw key.
void CollectTexts(const widgets::UserControl& host, const widgets::Control& container,
                  const std::string& where, std::vector<std::string>& texts) {
    for (const widgets::ControlPtr& child : host.ChildrenOf(container)) {
        if (child->Has(widgets::kVisible) && !child->Visible()) continue;
        const std::string at = where + "/" + child->Name();
        if (const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(child)) {
            texts.push_back(at + " label: " + row->LabelText());
            texts.push_back(at + " unit: " + row->UnitText());
            continue;
        }
        if (child->Has(widgets::kCaption)) {
            const std::string& caption = child->Caption();
            texts.push_back(at + ": " +
                            (caption == child->Name() ? "$(" + caption + ")" : caption));
        } else if (child->Has(widgets::kText)) {
            texts.push_back(at + ": " + platform::CStr(child->GetProperty("Text")));
        }
        if (const auto nested = std::dynamic_pointer_cast<widgets::UserControl>(child)) {
            if (nested.get() != &host) CollectTexts(*nested, *nested, at, texts);
        } else if (child->IsContainer()) {
            CollectTexts(host, *child, at, texts);
        }
    }
}

// "where: text" entries whose text looks like a key.
std::vector<std::string> RawKeys(const std::vector<std::string>& texts) {
    std::vector<std::string> raw;
    for (const std::string& entry : texts) {
        const size_t colon = entry.find(": ");
        if (LooksLikeKey(entry.substr(colon + 2))) raw.push_back(entry);
    }
    return raw;
}

// The page's texts that look like keys; seen counts the texts that were not empty.
std::vector<std::string> PageTexts(const widgets::UserControl& page, size_t& seen) {
    std::vector<std::string> texts;
    CollectTexts(page, page, page.TypeName(), texts);
    for (const std::string& entry : texts) seen += entry.ends_with(": ") ? 0 : 1;
    return RawKeys(texts);
}

// The lines of the message boxes the console printed ("    | text"), and their titles other
// than the component's name, which titles every box the DTM shows itself.
std::vector<std::string> MessageBoxKeys(const std::string& out) {
    std::vector<std::string> texts;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("    | ")) texts.push_back("message box: " + line.substr(6));
        if (line.starts_with("    +-- message box: ") && line.substr(21) != platform::App().Title) {
            texts.push_back("message box title: " + line.substr(21));
        }
    }
    return RawKeys(texts);
}

// What the navigation's own parts show: headline labels, tool tips and links, tool-bar
// captions and print items, status-bar texts and tool tips, the status window's labels.
std::vector<std::string> NavigationTexts(const ui::ctlNavigContainer& container) {
    std::vector<std::string> texts;
    const auto browser = container.Browser();
    if (const auto headline = browser->GetNavHeadline()) {
        for (int32_t i = 1; i <= framework::NavHeadline::kItems; ++i) {
            texts.push_back("headline label: " + headline->ItemAt(i).Label);
            texts.push_back("headline tool tip: " + headline->ItemAt(i).ToolTip);
        }
        for (int32_t i = 1; i <= 2; ++i) texts.push_back("headline link: " + headline->LinkText(i));
    }
    if (const auto toolbar = browser->GetNavToolbar()) {
        for (int32_t i = 1; i <= framework::NavToolbar::kButtons; ++i) {
            texts.push_back("tool bar: " + toolbar->Button(i)->Caption);
        }
        browser->ToolbarButtonClick.Raise(ui::ctlNavigContainer::kPrintButton);
        for (const auto& item : toolbar->PrintItems()) {
            texts.push_back("print item: " + item->Caption);
        }
    }
    if (const auto bar = browser->GetNavStatusBar()) {
        texts.push_back("status bar: " + bar->CyclicRefresh->Label);
        texts.push_back("status bar: " + bar->CyclicRefresh->IntervalLabel);
        for (int32_t panel = 1; panel <= 7; ++panel) {
            texts.push_back("status bar tool tip: " + bar->PanelToolTipText(panel));
        }
    }
    if (const auto window = std::dynamic_pointer_cast<ui::ctlNavStatusWindow>(
            browser->FrameControl("StatusWindow"))) {
        texts.push_back("status window: " + window->ConnectStateLabel());
        texts.push_back("status window: " + window->DataStateLabel());
        texts.push_back("status window: " + window->ConnectStateLabelToolTip());
        texts.push_back("status window: " + window->DataStateLabelToolTip());
    }
    return RawKeys(texts);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// --- The keys the code names ----------------------------------------------------------------

// The keys of each section of the English texts.
std::map<std::string, std::set<std::string>> DictionaryKeys() {
    std::map<std::string, std::set<std::string>> keys;
    const auto doc = platform::XmlDocument::Create();
    EXPECT_TRUE(doc->Load(kDictionary.string()));
    for (const platform::XmlNode& language : doc->DocumentElement().ChildNodes()) {
        if (language.NodeName() != "Language" || language.GetAttribute("id") != "9") continue;
        for (const platform::XmlNode& section : language.ChildNodes()) {
            if (section.NodeName() != "Section") continue;
            auto& set = keys[section.GetAttribute("name").value_or("")];
            for (const platform::XmlNode& entry : section.ChildNodes()) {
                if (entry.NodeName() == "Entry") set.insert(entry.GetAttribute("key").value_or(""));
            }
        }
    }
    return keys;
}

// The text literals of the calls of a function in a source text: for each call, the literals
// between its "(" and the next ";" (a key chosen by "?:" gives both); a literal joined with
// "+" comes back empty.
std::vector<std::vector<std::string>> CallLiterals(const std::string& text,
                                                   const std::string& function) {
    static const std::regex literal(R"xx("([^"\\]*)")xx");
    std::vector<std::vector<std::string>> calls;
    const std::string opening = function + "(";
    for (size_t at = text.find(opening); at != std::string::npos;
         at = text.find(opening, at + opening.size())) {
        const char before = at > 0 ? text[at - 1] : ' ';
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;
        const size_t from = at + opening.size();
        const size_t to = text.find(';', from);
        const std::string arguments = text.substr(from, to == std::string::npos ? to : to - from);
        std::vector<std::string> literals;
        for (std::sregex_iterator it(arguments.begin(), arguments.end(), literal), end; it != end;
             ++it) {
            // A literal joined with "+" is a part of a key built at run time: not a key.
            const size_t first = static_cast<size_t>(it->position());
            const size_t next = arguments.find_first_not_of(" \t\r\n", first + it->length());
            const size_t previous = arguments.find_last_not_of(" \t\r\n", first - (first > 0));
            const bool joined =
                (next != std::string::npos && arguments[next] == '+') ||
                (first > 0 && previous != std::string::npos && arguments[previous] == '+');
            literals.push_back(joined ? std::string() : std::string((*it)[1]));
        }
        calls.push_back(std::move(literals));
    }
    return calls;
}

TEST(UiTextsTest, EveryTextKeyTheCodeNamesIsInTheDictionary) {
    // The text services, the dictionary section each reads, and whether every literal of a
    // call is a key (message boxes: a key chosen by "?:") or only the first.
    const struct {
        const char* function;
        const char* section;
        bool everyLiteral;
    } services[] = {
        {"ShowMessage", "common_use", true}, {"ShowCommonMessage", "common_use", true},
        {"MessageText", "common_use", true}, {"DelayedMessage", "common_use", true},
        {"GetText", "common_use", false},    {"Translate", "keys", false},
        {"GetKeyText", "keys", false},       {"GetKeyTextExpanded", "keys", false},
    };
    static const std::regex keyForm("[A-Za-z][A-Za-z0-9_.]*");
    const auto keys = DictionaryKeys();
    size_t checked = 0;
    for (const auto& file : fs::recursive_directory_iterator(kSourceDir)) {
        const std::string extension = file.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        const std::string text = ReadText(file.path());
        auto expect = [&](const std::string& section, const std::string& key) {
            if (!std::regex_match(key, keyForm)) return;  // a format or a part of a key
            ++checked;
            const auto found = keys.find(section);
            EXPECT_TRUE(found != keys.end() && found->second.contains(key))
                << file.path().filename().string() << ": \"" << key << "\" missing in section "
                << section;
        };
        for (const auto& service : services) {
            for (const std::vector<std::string>& literals : CallLiterals(text, service.function)) {
                for (size_t i = 0; i < literals.size() && (i == 0 || service.everyLiteral); ++i) {
                    expect(service.section, literals[i]);
                }
            }
        }
        // Lookup(section, key, attribute) with three literals.
        for (const std::vector<std::string>& literals : CallLiterals(text, "Lookup")) {
            if (literals.size() == 3) expect(literals[0], literals[1]);
        }
    }
    EXPECT_GT(checked, 30u);
}

// The orientation diagram of the shipped dictionary: its three captions, a tool tip for every
// block picture and a caption for every label text.
TEST(UiTextsTest, TheOrientationDiagramHasATextForEveryBlockAndLabel) {
    const fs::path folder =
        fs::temp_directory_path() / ("ui_texts_" + platform::NewGuidString(false));
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    {
        demo::SessionOptions options;
        options.Project = folder.string();
        demo::Session session(options, out, err, in);
        ASSERT_TRUE(session.New()) << err.str();
        const auto dtm = session.Frame().Dtm(session.Tag());
        const auto diagram = std::make_shared<ui::ctlOrientationArea>();
        diagram->Initialize();
        ASSERT_TRUE(diagram->IDtmActiveXControl_Init("texts.1$", "", dtm));
        for (const char* label : {"lblProcInput", "lblIO", "lblDevice"}) {
            const std::string caption = diagram->Item(label)->Caption();
            EXPECT_FALSE(caption.empty() || caption == label) << label;
        }
        // Blocks 1 to 38, fourteen positions at a time.
        for (int32_t first = 1; first <= ui::kOrientationBlockPictureCount;
             first += ui::kOrientationBlockCount) {
            ui::ctlOrientationArea::BlockImages blocks{};
            for (int position = 0; position < ui::kOrientationBlockCount; ++position) {
                const int32_t value = first + position;
                blocks[static_cast<size_t>(position)] =
                    value <= ui::kOrientationBlockPictureCount ? value : 0;
            }
            diagram->Configure(2, 1, 0, 0, 0, blocks);
            for (int position = 0; position < ui::kOrientationBlockCount; ++position) {
                if (blocks[static_cast<size_t>(position)] == 0) continue;
                EXPECT_FALSE(diagram->Item("ImgBlock", position)->ToolTipText().empty())
                    << "block " << blocks[static_cast<size_t>(position)];
            }
        }
        // Label texts 1 to 8, three labels at a time.
        for (int32_t first = 1; first <= 8; first += 3) {
            const int32_t second = first + 1;
            const int32_t third = first + 2 <= 8 ? first + 2 : 0;
            diagram->Configure(2, 1, first, second, third);
            EXPECT_FALSE(diagram->Item("lblProcInput")->Caption().empty()) << first;
            EXPECT_FALSE(diagram->Item("lblIO")->Caption().empty()) << second;
            if (third != 0) {
                EXPECT_FALSE(diagram->Item("lblDevice")->Caption().empty()) << third;
            }
        }
        EXPECT_TRUE(diagram->IDtmActiveXControl_PrepareToRelease());
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// --- The walk -------------------------------------------------------------------------------

class UiWalk {
  public:
    explicit UiWalk(const std::string& orderCode) {
        folder_ = fs::temp_directory_path() / ("ui_texts_" + platform::NewGuidString(false));
        demo::SessionOptions options;
        options.Project = folder_.string();
        options.OrderCode = orderCode;
        session_ = std::make_unique<demo::Session>(options, out_, err_, in_);
    }
    ~UiWalk() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    bool Run(const std::string& script) {
        std::istringstream lines(script);
        return demo::RunShell(*session_, lines, false);
    }
    demo::Session& Session() { return *session_; }
    // Opens a method as the frame opens any control, for a method whose node the tree does not
    // offer for this converter's hardware (the command method refuses it): its texts are
    // walked all the same.
    bool OpenMethodOffTheTree(const std::string& name) {
        const std::string id = session_->Interfaces().OpenControl(
            session_->Tag(), std::string(ui::kProjectName) + "." + name,
            "<FunctionCall functionId=\"-1\"/>");
        if (id.empty()) return false;
        session_->MethodId = id;
        session_->Focus(id);
        return true;
    }
    std::ostringstream& Out() { return out_; }
    std::ostringstream& Err() { return err_; }

    std::shared_ptr<ui::ctlNavigContainer> Container() {
        return std::dynamic_pointer_cast<ui::ctlNavigContainer>(
            session_->Interfaces().Control(session_->NavigationId));
    }
    std::shared_ptr<widgets::UserControl> ShownPage() {
        const auto container = Container();
        const auto area = container ? container->Browser()->GetNavContainer() : nullptr;
        if (!area || area->GUIControls().empty()) return nullptr;
        return std::dynamic_pointer_cast<widgets::UserControl>(area->GUIControls().back().object);
    }

  private:
    fs::path folder_;
    std::ostringstream out_;
    std::ostringstream err_;
    std::istringstream in_;
    std::unique_ptr<demo::Session> session_;
};

TEST(UiTextsTest, EveryTreeNodeAndPageShowsTextsForThreeOrderCodes) {
    for (const char* orderCode : {"QH52011100", "QH520114CC", "QH52011D10"}) {
        SCOPED_TRACE(orderCode);
        UiWalk walk(orderCode);
        ASSERT_TRUE(walk.Run("new\nconnect\nupload\nset ServicePassword " +
                             rules::ServiceAccessCode() + "\nnav\n"))
            << walk.Err().str();
        const auto container = walk.Container();
        ASSERT_NE(container, nullptr);
        // The tree as the tree part shows it (captions with their texts).
        const auto tree = platform::XmlDocument::Create();
        ASSERT_TRUE(tree->LoadXml(container->Browser()->GetNavTreeView()->TreeXML()));
        std::vector<std::string> keys;
        std::vector<std::string> nodes;
        size_t seen = 0;
        for (const platform::XmlNode& node : dtm::ShownTreeNodes(*tree)) {
            const std::string key = node.GetAttribute("key").value_or("");
            nodes.push_back(key);
            for (const std::string& raw :
                 RawKeys({"tree node " + key + ": " + node.GetAttribute("caption").value_or("")})) {
                keys.push_back(raw);
            }
        }
        EXPECT_GT(nodes.size(), 30u);
        for (const std::string& raw : NavigationTexts(*container)) keys.push_back(raw);
        for (const std::string& key : nodes) {
            walk.Out().str("");
            EXPECT_TRUE(walk.Run("node " + key + "\n")) << key << ": " << walk.Err().str();
            if (const auto page = walk.ShownPage()) {
                for (const std::string& raw : PageTexts(*page, seen)) {
                    keys.push_back(key + " " + raw);
                }
            }
            for (const std::string& raw : MessageBoxKeys(walk.Out().str())) {
                keys.push_back(key + " " + raw);
            }
        }
        EXPECT_TRUE(keys.empty()) << ::testing::PrintToString(keys);
        EXPECT_GT(seen, 5 * nodes.size());  // the pages were read, not passed over
        EXPECT_TRUE(walk.Run("nav close\n")) << walk.Err().str();
    }
}

TEST(UiTextsTest, EveryMethodShowsTextsStepByStep) {
    UiWalk walk("QH52011100");
    ASSERT_TRUE(
        walk.Run("new\nconnect\nupload\nset ServicePassword " + rules::ServiceAccessCode() + "\n"))
        << walk.Err().str();
    std::vector<std::string> keys;
    size_t methods = 0;
    size_t seen = 0;
    int furthest = 0;  // the furthest step a method reached
    for (const ui::ControlClass& row : ui::ControlClasses()) {
        if (!std::dynamic_pointer_cast<ui::methods::MethodTemplate>(row.Create())) continue;
        ++methods;
        const std::string name = row.Name;
        SCOPED_TRACE(name);
        walk.Out().str("");
        walk.Err().str("");
        if (!walk.Run("method " + name + "\n")) {
            ASSERT_NE(walk.Err().str().find("hardware and settings do not offer it"),
                      std::string::npos)
                << walk.Err().str();
            ASSERT_TRUE(walk.OpenMethodOffTheTree(name));
        }
        const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
            walk.Session().Interfaces().Control(walk.Session().MethodId));
        ASSERT_NE(method, nullptr);
        // A step that runs an exchange gives its buttons back once the converter has answered.
        const auto settle = [&] {
            for (int second = 0; second < 120; ++second) {
                if (method->ProgBar()->CmdNextEnabled() || method->ProgBar()->CmdCancelEnabled()) {
                    return;
                }
                walk.Run("wait 1s\n");
            }
        };
        // Forward through the steps while Next leads somewhere new (at most ten presses).
        for (int press = 0; press <= 10; ++press) {
            settle();
            furthest = std::max(furthest, method->ShownStep() + 1);
            for (const std::string& raw : PageTexts(*method, seen)) {
                keys.push_back(name + " step " + std::to_string(method->ShownStep() + 1) + " " +
                               raw);
            }
            const int step = method->ShownStep();
            if (press == 10 || !method->ProgBar()->CmdNextEnabled()) break;
            walk.Run("press next\n");
            if (method->ShownStep() == step && !method->ProgBar()->CmdNextEnabled()) break;
        }
        settle();
        walk.Run("press cancel\n");
        for (const std::string& raw : MessageBoxKeys(walk.Out().str())) {
            keys.push_back(name + " " + raw);
        }
        demo::Session& session = walk.Session();
        if (session.Interfaces().IsOpen(session.MethodId)) {
            EXPECT_TRUE(walk.Run("close-method\n")) << walk.Err().str();
        }
        session.MethodId.clear();
    }
    EXPECT_GE(methods, 7u);
    EXPECT_GE(furthest, 4);  // the calibrations run to their last step
    EXPECT_GT(seen, 100u);
    EXPECT_TRUE(keys.empty()) << ::testing::PrintToString(keys);
}

}  // namespace
