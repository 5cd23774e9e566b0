#pragma once
// The general parameter pages (units to configuration) on the real model: an instance with an
// I/O configuration mapped from an order code, and the row lists the tests compare.

#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "page_fixture.h"
#include "rules/io_config_tables.h"

namespace ui_pages_test {

// Two order codes of different I/O: current output A, status outputs B and C, pulse output D,
// counter-1 selection 2; and current output A, pulse output B, nothing on C and D, counter-1
// selection 3.
inline constexpr const char* kOrderCodeA = "QH52011100";
inline constexpr const char* kOrderCodeB = "QH52011D10";

// A row as a Part lists it: control index, Top and Left after opening, tag.
struct ExpectedRow {
    int Index;
    int Top;
    int Left;
    const char* Tag;
};

class GeneralPagesTest : public PageTest {
  protected:
    void SetUp() override {
        NewRealInstance();
        MapOrderCode(kOrderCodeA);
    }

    // The order code of the data set, mapped as the device identification does.
    void MapOrderCode(const std::string& code) {
        const auto element = datamodel::AsDataElement(Params().Item(rules::kOrderCodePath));
        element->TransientValue = platform::Variant(code);
        for (const auto map :
             {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
              rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
              rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
              rules::Mapping_CNr_To_Counter2_Selection}) {
            ASSERT_TRUE(map(Ctx(), element));
        }
    }

    // The rows of the page in form order, as (index, tag).
    static std::vector<std::pair<int, std::string>> FormRows(const ui::pages::PageTemplate& page) {
        std::vector<std::pair<int, std::string>> rows;
        for (const auto& control : page.Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (row) rows.emplace_back(row->Index(), row->ParameterTag());
        }
        return rows;
    }
    // Checks every row of the page against the Part's list: the same number of rows, each
    // index with its tag and place.
    static void ExpectRows(const ui::pages::PageTemplate& page,
                           const std::vector<ExpectedRow>& expected) {
        EXPECT_EQ(FormRows(page).size(), expected.size());
        EXPECT_EQ(page.ParamSite()->LinkCount(), expected.size());
        for (const ExpectedRow& e : expected) {
            SCOPED_TRACE(e.Tag);
            const auto row = Row(page, e.Index);
            ASSERT_NE(row, nullptr) << e.Index;
            EXPECT_EQ(row->ParameterTag(), e.Tag) << e.Index;
            EXPECT_EQ(row->Top(), e.Top) << e.Index;
            EXPECT_EQ(row->Left(), e.Left) << e.Index;
        }
    }
    static std::vector<std::string> DisplayedNames(ui::pages::PageTemplate& page) {
        platform::Collection<framework::DataElementPtr> displayed;
        page.IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
        std::vector<std::string> names;
        for (const auto& element : displayed) names.push_back(element->IPrivateDataElement_Name());
        return names;
    }
    static std::vector<std::string> PrintedTags(ui::pages::PageTemplate& page) {
        std::vector<std::string> tags;
        for (const auto& object : page.IPrivatePrint_GetParameters("")) {
            if (const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(object)) {
                tags.push_back(row->ParameterTag());
            }
        }
        return tags;
    }
    // The indices of the visible rows among those given.
    static std::vector<int> VisibleOf(const ui::pages::PageTemplate& page,
                                      const std::vector<int>& indices) {
        std::vector<int> visible;
        for (const int index : indices) {
            if (Row(page, index)->Visible()) visible.push_back(index);
        }
        return visible;
    }
};

}  // namespace ui_pages_test
