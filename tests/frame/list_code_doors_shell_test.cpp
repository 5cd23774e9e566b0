// Every list value the converter holds and a transfer reads, given a code its list lacks at the
// converter, is marked with an input error by every door that brings the converter's answer
// (the upload, a page's read, the identification's read, the display language method's read)
// exactly as a fresh session opening the saved file marks it; the doors that show it (`show`,
// a page's opening, save, close and open) keep that mark; a download is refused, or goes
// through, alike before and after the pages open and after a reopen, and names each marked
// value with its code and what frees it; the set it names frees it, and a reopen agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "fresh_load.h"
#include "platform/host_services.h"
#include "platform/variant.h"
#include "platform/xml.h"
#include "session.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/nav_browser.h"
#include "ui/pages/page_template.h"

namespace {
namespace list_code_doors {

using demo::testing::Named;

// A list value the converter holds: where it lies in the converter's objects, and the codes the
// tests give it there.
struct Candidate {
    std::string Path;
    std::string Label;
    device::ObjectKey Key;
    int Position = 0;
    bool Written = false;          // a download or page write sends it
    int32_t Absent = 0;            // a code no list of the element offers
    std::optional<int32_t> Other;  // a code another list offers, the present one lacks
};

// The codes of every list of the element: its present list and the lists of its other
// configurations ("0:{…}1:{…}").
std::set<int32_t> AllCodes(const datamodel::clsDataElement& element) {
    std::set<int32_t> codes;
    for (const int32_t code : demo::testing::CodesOf(element)) codes.insert(code);
    const std::string lists = element.ValueLists();
    static const std::regex entry(R"((?:^|[{|])(-?\d+):)");
    for (size_t open = lists.find(":{"); open != std::string::npos;
         open = lists.find(":{", open + 2)) {
        const size_t close = lists.find('}', open);
        const std::string list = lists.substr(open + 2, close - open - 2);
        for (auto it = std::sregex_iterator(list.begin(), list.end(), entry);
             it != std::sregex_iterator(); ++it) {
            codes.insert(std::stoi((*it)[1]));
        }
        if (close == std::string::npos) break;
    }
    return codes;
}

// The largest code the element's coding carries.
int64_t LargestCode(const datamodel::clsDataElement& element) {
    switch (element.ValueType) {
        case datamodel::dvtUInt16:
            return 65535;
        case datamodel::dvtInt16:
            return 32767;
        case datamodel::dvtUInt32:
        case datamodel::dvtInt32:
            return 2147483647;
        default:
            return 255;
    }
}

// What a download did: whether it went through, and the lines of its message that name values.
struct DownloadResult {
    bool Ok = false;
    std::vector<std::string> Lines;
    bool operator==(const DownloadResult&) const = default;
};

// The lines one result names and the other does not, "< line" and "> line".
std::vector<std::string> Differences(const DownloadResult& a, const DownloadResult& b) {
    std::vector<std::string> lines;
    if (a.Ok != b.Ok) lines.push_back(a.Ok ? "< through" : "> through");
    const std::set<std::string> left(a.Lines.begin(), a.Lines.end());
    const std::set<std::string> right(b.Lines.begin(), b.Lines.end());
    for (const std::string& line : left) {
        if (!right.contains(line)) lines.push_back("< " + line);
    }
    for (const std::string& line : right) {
        if (!left.contains(line)) lines.push_back("> " + line);
    }
    return lines;
}

// The result without the lines that name the record.
DownloadResult WithoutRecord(DownloadResult result, const std::string& record) {
    std::erase_if(result.Lines, [&](const std::string& line) {
        return line.find("| " + record + ": ") != std::string::npos;
    });
    return result;
}

// Opening the "Service parameters" page gives its option rows a use it keeps with the data set
// (not used): "Density available", marked and named by the download before the page opened, is
// then a record the configuration does not use, neither sent nor named, also after a reopen.
// The download's results are compared without it.
constexpr const char* kHiddenByServicePage = "p53637_32_density_available/";

std::ostream& operator<<(std::ostream& out, const DownloadResult& result) {
    out << (result.Ok ? "through" : "refused");
    for (const std::string& line : result.Lines) out << "\n  " << line;
    return out;
}

class ListCodeDoorsShellTest : public demo::testing::ConverterChangeTest {
  protected:
    // Every list element of the data set that a command-128 record of the converter answers.
    // Left out: the DTM's own settings (no read command: never a converter's answer), list
    // elements without a list of codes (a byte array shows no choices), and a method's working
    // elements (never stored in the project).
    std::vector<Candidate> Candidates() {
        std::vector<Candidate> found;
        for (const framework::DataElementPtr& item : *Params()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e || !e->OffersChoices() || e->Temporary || e->HARTParamReadCommand != 128 ||
                e->ReadResponsePosition < 5) {
                continue;
            }
            const std::string name = e->Name;
            const datamodel::DataElementRef header = datamodel::AsDataElement(
                Params()->Find(name.substr(0, name.find('/') + 1) + "header"));
            if (!header || !header->TransientValue.IsByteArray()) continue;
            const auto& bytes = header->TransientValue.BytesRef().Items;
            Candidate c;
            c.Path = name;
            c.Label = e->Label();
            c.Key = {static_cast<uint16_t>(bytes[0] << 8 | bytes[1]), bytes[2]};
            c.Position = e->ReadResponsePosition;
            c.Written = e->HARTParamWriteCommand == 128 && e->WriteRequestPosition >= 5 &&
                        !e->IsDeviceReadOnly(*Params());
            const std::set<int32_t> all = AllCodes(*e);
            const int64_t largest = LargestCode(*e);
            int64_t absent = *all.rbegin() + 1;
            if (absent > largest) {
                for (absent = 0; all.contains(static_cast<int32_t>(absent)); ++absent) {
                }
            }
            c.Absent = static_cast<int32_t>(absent);
            for (const int32_t code : all) {
                if (!e->IsListChoice(platform::Variant(code)) && code >= 0 && code <= largest) {
                    c.Other = code;
                    break;
                }
            }
            found.push_back(c);
        }
        return found;
    }

    // The converter holds each candidate's code (Absent, or Other where it has one); the
    // candidates given one.
    std::vector<Candidate> GiveCodes(const std::vector<Candidate>& all, bool other) {
        std::vector<Candidate> given;
        for (const Candidate& c : all) {
            if (other && !c.Other) continue;
            const int32_t code = other ? *c.Other : c.Absent;
            EXPECT_TRUE(Device().SetValue(c.Key, c.Position, platform::Variant(code))) << c.Path;
            given.push_back(c);
            given.back().Absent = code;
        }
        return given;
    }

    static std::string Trace(const std::ostringstream& out, const std::ostringstream& err) {
        return out.str() + "\n--- errors:\n" + err.str();
    }
    std::string Trace() { return Trace(out_, err_); }
    std::shared_ptr<framework::DTMContext> Context() {
        return session_->Frame().Dtm(session_->Tag())->DTMContext();
    }

    // The value and mark of each candidate, by path.
    using Marks = std::map<std::string, std::pair<std::string, bool>>;
    static Marks MarksIn(framework::Parameters& params, const std::vector<Candidate>& cs) {
        Marks marks;
        for (const Candidate& c : cs) {
            marks[c.Path] = {
                platform::CStr(datamodel::AsDataElement(params.Item(c.Path))->TransientValue),
                MarkedIn(params, c.Path)};
        }
        return marks;
    }
    // The values and marks a fresh session gives that opens what a save writes now.
    Marks ReopenMarks(const std::vector<Candidate>& cs) {
        EXPECT_TRUE(Script("save\n")) << Trace();
        const std::string tag = session_->Tag();
        Marks marks;
        {
            demo::testing::FreshLoad fresh(session_->Frame().InstanceFile(tag), tag, std::nullopt);
            EXPECT_TRUE(fresh.Opened()) << fresh.Output();
            if (fresh.Opened()) {
                marks = fresh.With([&] {
                    return MarksIn(*(*fresh).Frame().Dtm(tag)->DTMContext()->Parameters(), cs);
                });
            }
        }
        platform::SetHost(
            std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &session_->Host()));
        return marks;
    }
    // Every candidate is marked as a reopen marks it, and one that holds its code while its
    // present list lacks the code is marked. "path holds code: session mark | reopen mark".
    // While a run is at work the file holds what its end would leave: only the values the
    // reopen holds alike are compared, and the values that differ must be the run's.
    void ExpectMarksAsReopen(const std::vector<Candidate>& cs, const std::string& door,
                             bool runAtWork = false) {
        SCOPED_TRACE(door);
        const Marks live = MarksIn(*Params(), cs);
        const Marks reopened = ReopenMarks(cs);
        std::vector<std::string> unlike;
        std::vector<std::string> otherValue;
        std::vector<std::string> unmarked;
        for (const Candidate& c : cs) {
            const datamodel::DataElementRef e = Element(c.Path);
            const auto& [held, marked] = live.at(c.Path);
            const auto& [heldThen, markedThen] = reopened.at(c.Path);
            if (held != heldThen) {
                otherValue.push_back(c.Path + ": " + held + " | " + heldThen);
            } else if (marked != markedThen) {
                unlike.push_back(c.Path + " holds " + held + ": " + std::to_string(marked) + " | " +
                                 std::to_string(markedThen));
            }
            if (held == std::to_string(c.Absent) && !e->IsListChoice(e->TransientValue) &&
                !marked) {
                unmarked.push_back(c.Path + " holds " + held);
            }
        }
        EXPECT_EQ(unlike, std::vector<std::string>{}) << "marked in the session | by a reopen";
        if (!runAtWork) {
            EXPECT_EQ(otherValue, std::vector<std::string>{}) << "held in the session | reopen";
        }
        EXPECT_EQ(unmarked, std::vector<std::string>{}) << "held outside the list, unmarked";
    }
    // `show` shows each candidate's mark in its state column.
    void ExpectShown(const std::vector<Candidate>& cs) {
        ASSERT_TRUE(Script("show --limit 0\n")) << Trace();
        std::map<std::string, std::string> states;
        for (const frame::ParameterRow& row : session_->Frame().Parameters(session_->Tag())) {
            states[row.Path] = row.State;
        }
        std::vector<std::string> unlike;
        for (const Candidate& c : cs) {
            const auto state = states.find(c.Path);
            if (state == states.end()) continue;
            const bool shown = state->second.find("input error") != std::string::npos;
            if (shown != Marked(c.Path)) unlike.push_back(c.Path + ": " + state->second);
        }
        EXPECT_EQ(unlike, std::vector<std::string>{}) << "shown otherwise than marked";
    }
    DownloadResult Download() {
        DownloadResult result;
        result.Ok = Script("download\n");
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" holds ") != std::string::npos || line.starts_with("| ")) {
                result.Lines.push_back(line);
            }
        }
        return result;
    }
    // The download named each marked value it sends with its code and what frees it; the
    // candidates it names.
    std::vector<const Candidate*> ExpectNamed(const std::vector<Candidate>& cs,
                                              const DownloadResult& download) {
        std::string text;
        for (const std::string& line : download.Lines) text += line + "\n";
        std::vector<const Candidate*> named;
        std::vector<std::string> unnamed;
        for (const Candidate& c : cs) {
            // A record the configuration does not use, whose value is not valid, is no
            // download parameter: nothing of it is sent or named.
            const std::string record = c.Path.substr(0, c.Path.find('/') + 1);
            if (!c.Written || !Marked(c.Path) ||
                Element(record)->UnusedWithoutValidValue(*Context())) {
                continue;
            }
            const std::string held = platform::CStr(Element(c.Path)->TransientValue);
            // A record's copy of a central unit is named by the central unit it copies.
            std::string path = c.Path;
            const std::string tail = path.substr(path.find('/') + 1);
            if (const auto central = datamodel::AsDataElement(Params()->Find(tail + "/" + tail));
                central && tail + "/" + tail != path && central->IsCoupled()) {
                path = central->Name;
            }
            const std::string label = Element(path)->Label();
            if (text.find(Named(path, label) + " holds " + held) != std::string::npos &&
                text.find("free it: set " + path + " to ") != std::string::npos) {
                named.push_back(&c);
            } else {
                unnamed.push_back(c.Path + " holds " + held);
            }
        }
        EXPECT_EQ(unnamed, std::vector<std::string>{}) << "marked, sent, not named:\n" << download;
        return named;
    }
    // The set each refusal names (a code of the present list) frees the value, and a reopen
    // agrees.
    void ExpectWaysOutFree(const std::vector<Candidate>& cs,
                           const std::vector<const Candidate*>& named) {
        std::vector<std::string> notFreed;
        std::vector<Candidate> freed;
        for (const Candidate* c : named) {
            if (!Marked(c->Path)) continue;  // a way out of another value freed it
            bool set = false;
            for (const int32_t code : demo::testing::CodesOf(*Element(c->Path))) {
                if (Script("set " + c->Path + " " + std::to_string(code) + "\n")) {
                    set = true;
                    break;
                }
            }
            if (!set || Marked(c->Path)) {
                notFreed.push_back(c->Path + (set ? ": still marked" : ": no choice taken") + "\n" +
                                   err_.str());
            } else {
                freed.push_back(*c);
            }
        }
        EXPECT_FALSE(named.empty());
        EXPECT_EQ(notFreed, std::vector<std::string>{});
        const Marks reopened = ReopenMarks(freed);
        std::vector<std::string> markedAgain;
        for (const Candidate& c : freed) {
            if (reopened.at(c.Path).second) markedAgain.push_back(c.Path);
        }
        EXPECT_EQ(markedAgain, std::vector<std::string>{}) << "freed, marked by a reopen";
        ExpectMarksAsReopen(cs, "ways out");
    }

    // The keys of the nodes the navigation tree shows.
    std::vector<std::string> ShownNodeKeys() {
        const auto context = session_->Frame().Dtm(session_->Tag())->DTMContext();
        const auto navigation =
            std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(*context)->Navigation);
        const auto doc = platform::XmlDocument::Create();
        std::vector<std::string> keys;
        if (!navigation || !doc->LoadXml(navigation->CurTreeStructure())) return keys;
        const auto collect = [&keys](const platform::XmlNode& parent, const auto& self) -> void {
            for (const platform::XmlNode& node : parent.ChildNodes()) {
                if (node.NodeName() != "node" || dtm::IsTreeNodeHidden(node)) continue;
                keys.push_back(node.GetAttribute("key").value_or(""));
                self(node, self);
            }
        };
        for (const platform::XmlNode& root : doc->SelectNodes("/*")) collect(root, collect);
        return keys;
    }
    // The page the navigation hosts, when it has a read/write bar.
    bool HostsBarPage() {
        const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(
            session_->Interfaces().Control(session_->NavigationId));
        const auto area = container ? container->Browser()->GetNavContainer() : nullptr;
        if (!area || area->GUIControls().empty()) return false;
        const auto page =
            std::dynamic_pointer_cast<ui::pages::PageTemplate>(area->GUIControls().back().object);
        return page && page->ReadWriteBar();
    }
    // Opens every page of the tree once (the service level shows them all), reads each page
    // with a bar and writes it: the write is refused for a marked row and names it as the
    // download does, or goes out.
    void OpenReadAndWriteEveryPage(const DownloadResult& download) {
        ASSERT_TRUE(Script("nav\n")) << Trace();
        std::string named;
        for (const std::string& line : download.Lines) named += line + "\n";
        static const std::regex holds(R"re(([^ ;:]+ \("[^"]*"\) holds -?\d+))re");
        for (const std::string& key : ShownNodeKeys()) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(Script("node \"" + key + "\"\n")) << Trace();
            if (!HostsBarPage()) continue;
            EXPECT_TRUE(Script("read\n")) << Trace();
            if (Script("write\n")) continue;
            const std::string out = out_.str();
            // A page whose every row the converter only reads has nothing to write.
            if (err_.str().find("the page holds no value the converter takes") !=
                std::string::npos) {
                continue;
            }
            EXPECT_NE(out.find("nothing was sent"), std::string::npos) << Trace();
            for (auto it = std::sregex_iterator(out.begin(), out.end(), holds);
                 it != std::sregex_iterator(); ++it) {
                EXPECT_NE(named.find((*it)[1].str()), std::string::npos)
                    << "the page names what the download does not: " << (*it)[1];
            }
        }
        ASSERT_TRUE(Script("nav close\n")) << Trace();
    }

    // The doors of one pass: upload, show, the pages, download before and after them, close
    // and open, and the ways out.
    void RunDoors(const std::string& project, bool other, bool pages) {
        Start(project);
        // The service level, as the pages need it, from the start: it decides what is used.
        ASSERT_TRUE(Script("new\nset ServicePassword 5190\n")) << Trace();
        const std::vector<Candidate> cs = GiveCodes(Candidates(), other);
        ASSERT_FALSE(cs.empty());
        EXPECT_TRUE(Script("upload\n")) << Trace();
        ExpectMarksAsReopen(cs, "upload");
        ExpectShown(cs);

        const DownloadResult before = Download();
        EXPECT_FALSE(before.Ok) << before;
        ExpectMarksAsReopen(cs, "download");
        if (pages) {
            OpenReadAndWriteEveryPage(before);
            ExpectMarksAsReopen(cs, "pages opened, read and written");
            ExpectShown(cs);
            EXPECT_EQ(Differences(WithoutRecord(Download(), kHiddenByServicePage),
                                  WithoutRecord(before, kHiddenByServicePage)),
                      std::vector<std::string>{})
                << "download after the pages | before";
        }
        const Marks beforeClose = MarksIn(*Params(), cs);
        // The password is the session's: given again, the tree (and what no page shows) is
        // the one before the reopen.
        ASSERT_TRUE(Script("save\nclose\nopen\nset ServicePassword 5190\n")) << Trace();
        EXPECT_EQ(MarksIn(*Params(), cs), beforeClose) << "close and open";
        const DownloadResult reopened = Download();
        EXPECT_EQ(Differences(WithoutRecord(reopened, kHiddenByServicePage),
                              WithoutRecord(before, kHiddenByServicePage)),
                  std::vector<std::string>{})
            << "download after close and open | before";
        ExpectWaysOutFree(cs, ExpectNamed(cs, reopened));
    }
};

// Pass 1: a code no list of the element offers, through upload, show, every page's opening,
// read and write, download, close and open.
TEST_F(ListCodeDoorsShellTest, ACodeNoListOffersIsMarkedAsAReopenMarksItAtEveryDoor) {
    RunDoors("absent", false, true);
}

// Pass 2: a code another configuration's list offers, where the element has several lists.
TEST_F(ListCodeDoorsShellTest, ACodeAnotherListOffersIsMarkedAsAReopenMarksItAtEveryDoor) {
    RunDoors("other", true, true);
}

// The identification's read and the display language method's read bring the converter's
// answer too: the values they read are marked as a reopen marks them, while the run is at
// work and after its Cancel.
TEST_F(ListCodeDoorsShellTest, AMethodsReadMarksAsAReopenMarks) {
    Start("methods");
    ASSERT_TRUE(Script("new\n")) << Trace();
    const std::vector<Candidate> cs = GiveCodes(Candidates(), false);
    const std::string read = "identify open\npress next\npress next\n";
    ASSERT_TRUE(Script(read)) << Trace();
    ExpectMarksAsReopen(cs, "identification's read", true);
    ASSERT_TRUE(Script("press cancel\n")) << Trace();
    ExpectMarksAsReopen(cs, "identification's Cancel");
    ASSERT_TRUE(Script(read + "press next\npress next\n")) << Trace();
    ExpectMarksAsReopen(cs, "identification's Finish");
    ASSERT_TRUE(Script("close-method\n")) << Trace();
    ASSERT_TRUE(Script("method Display_Method\npress next\n")) << Trace();
    ExpectMarksAsReopen(cs, "display language method's read", true);
    ASSERT_TRUE(Script("press cancel\nclose-method\n")) << Trace();
    ExpectMarksAsReopen(cs, "display language method's Cancel");
}

}  // namespace list_code_doors
}  // namespace
