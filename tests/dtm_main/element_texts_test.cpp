// The shipped English dictionary against a real built model: every element has a label, every
// list element a value list whose entries all have text (also the alternative lists a rule may
// select), and the value it holds after the build is one of them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/list_text.h"
#include "dtm_main_fixture.h"
#include "platform/vb_string.h"

namespace dtm_main_test {
namespace {

class ElementTextsTest : public DtmMainTest {
  protected:
    void SetUp() override {
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->IDtm_InitNew(kDeviceTypeXml));
        ASSERT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
        ASSERT_TRUE(dtm->IDtm_SetLanguage(1033));
        ASSERT_TRUE(dtm->IDtm_Config(kMaintenanceUser));
    }
};

// The entries of a value list without text ("key:" or no ":" at all).
std::vector<std::string> EntriesWithoutText(const std::string& list) {
    std::vector<std::string> bad;
    for (const std::string& entry : platform::Split(list, "|")) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos || colon + 1 == entry.size() ||
            datamodel::ListEntryKey(entry.substr(0, colon)) < 0) {
            bad.push_back(entry);
        }
    }
    return bad;
}

// The value lists of "0:{...}1:{...}" with their index.
std::vector<std::pair<std::string, std::string>> AlternativeLists(const std::string& lists) {
    std::vector<std::pair<std::string, std::string>> result;
    size_t pos = 0;
    while (pos < lists.size()) {
        const size_t open = lists.find(":{", pos);
        if (open == std::string::npos) break;
        const size_t close = lists.find('}', open);
        if (close == std::string::npos) break;
        result.emplace_back(lists.substr(pos, open - pos),
                            lists.substr(open + 2, close - open - 2));
        pos = close + 1;
    }
    return result;
}

TEST_F(ElementTextsTest, EveryElementHasALabelAndEveryListValueAText) {
    // The unit lists and their copies: a copy holds whatever code its unit element last gave
    // it, so only its list is checked (it must be the unit element's).
    std::set<std::string> unitCopies;
    for (const framework::DataElementPtr& item : Params()) {
        const datamodel::DataElementRef e = datamodel::AsDataElement(item);
        if (!e->IsUnit()) continue;
        for (const std::string& name : e->CoupledParameters()) {
            const auto copy = datamodel::AsDataElement(Params().Find(name));
            if (!copy) continue;
            unitCopies.insert(platform::UCase(name));
            EXPECT_EQ(copy->ValueList(), e->ValueList()) << name;
        }
    }

    std::vector<std::string> faults;
    int elements = 0;
    int optional = 0;
    for (const framework::DataElementPtr& item : Params()) {
        const datamodel::DataElementRef e = datamodel::AsDataElement(item);
        ASSERT_NE(e, nullptr);
        ++elements;
        optional += e->ParamOptSelectable() ? 1 : 0;
        if (e->Label().empty()) faults.push_back(e->Name + ": no label");
        const auto control = e->ControlType();
        if (control != datamodel::pctList && control != datamodel::pctBitList) continue;
        const std::string list = e->ValueList();
        // The optional-parameter list names the selectable optional elements, of which a new
        // data set may have none.
        if (list.empty() && e->Name != "OptParList") {
            faults.push_back(e->Name + ": list element without value list");
            continue;
        }
        for (const std::string& entry : EntriesWithoutText(list)) {
            faults.push_back(e->Name + ": entry without text \"" + entry + "\"");
        }
        for (const auto& [index, alternative] : AlternativeLists(e->ValueLists())) {
            for (const std::string& entry : EntriesWithoutText(alternative)) {
                faults.push_back(e->Name + ": list " + index + " entry without text \"" + entry +
                                 "\"");
            }
        }
        if (control == datamodel::pctList && e->Validity() && !e->TransientValue.IsEmpty() &&
            !unitCopies.contains(platform::UCase(e->Name)) &&
            e->GetDisplayValue(e->TransientValue, Ctx()).empty()) {
            faults.push_back(e->Name + ": value " + platform::CStr(e->TransientValue) +
                             " has no text in \"" + list + "\"");
        }
    }
    EXPECT_GT(elements, 2000);
    const std::string optList = datamodel::AsDataElement(Params().Item("OptParList"))->ValueList();
    EXPECT_EQ(optList.empty() ? 0 : platform::Split(optList, "|").size(),
              static_cast<size_t>(optional));
    std::string report;
    for (const std::string& f : faults) report += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report;
}

}  // namespace
}  // namespace dtm_main_test
