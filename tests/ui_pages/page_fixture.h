#pragma once
// A DTM instance with the real device rules against the simulated converter, on the manual
// clock of the DTM test fixture, and pages opened on it as the navigation container opens them:
// created by ProgID through the control registry, started with a child invoke id and the
// node's function call, released with PrepareToRelease.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/model_test_support.h"
#include "dtm_main/dtm_main_fixture.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "platform/component_info.h"
#include "ui/frame/control_registry.h"
#include "ui/pages/page_template.h"

namespace ui_pages_test {

class PageTest : public dtm_main_test::DtmMainTest {
  protected:
    ~PageTest() override {
        for (const auto& page : m_Opened) page->IDtmActiveXControl_PrepareToRelease();
    }

    // NewInstance with the DTM object's own device rules.
    void NewRealInstance() {
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->IDtm_InitNew(dtm_main_test::kDeviceTypeXml));
        ASSERT_TRUE(dtm->IDtm_Environment(dtm_main_test::kSystemTag, frame));
        ASSERT_TRUE(dtm->IDtm_SetLanguage(1033));
        ASSERT_TRUE(dtm->IDtm_Config(dtm_main_test::kMaintenanceUser));
    }

    // A page by its registered name, created, sized (width 0: left at its design size) and
    // started as the container does.
    template <class T = ui::pages::PageTemplate>
    std::shared_ptr<T> OpenPage(const std::string& name, const std::string& invokeId = "nav.1$",
                                int width = 9855) {
        auto control = ui::CreateControl(std::string(ui::kProjectName) + "." + name);
        auto page = std::dynamic_pointer_cast<T>(control);
        if (!page) return nullptr;
        if (width > 0) page->SetWidth(width);
        if (!page->IDtmActiveXControl_Init(invokeId, "<FunctionCall functionId=\"1\"/>", dtm)) {
            return nullptr;
        }
        m_Opened.push_back(page);
        return page;
    }

    static std::shared_ptr<framework::ctlParameter> Row(const ui::pages::PageTemplate& page,
                                                        int index) {
        return page.Get<framework::ctlParameter>("ctlParameter", index);
    }
    // The tags of the visible rows, in form order.
    static std::vector<std::string> VisibleTags(const ui::pages::PageTemplate& page) {
        std::vector<std::string> tags;
        for (const auto& control : page.Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (row && row->Visible()) tags.push_back(row->ParameterTag());
        }
        return tags;
    }
    static bool Shows(const ui::pages::PageTemplate& page, const std::string& tag) {
        for (const std::string& t : VisibleTags(page)) {
            if (t == tag) return true;
        }
        return false;
    }

    // Sends the trace into a folder of its own, with the installation's settings.
    void TraceOn() {
        std::ifstream in(platform::ComponentPath("\\Resources\\DTM.ini"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string ini = text.str();
        folder.emplace();
        ini.replace(ini.find("Trace=Off"), 9, "Trace=ExternalFile");
        folder->WriteIni(ini);
    }
    std::string TraceText() const {
        std::ifstream in(folder->Path() / "TraceInfoFile.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The HART commands the converter received, in order.
    std::vector<int> ReceivedCommands() const {
        std::vector<int> commands;
        for (const auto& request : device->Requests()) commands.push_back(request.Command);
        return commands;
    }

    std::optional<datamodel_test::TempComponentFolder> folder;

  private:
    std::vector<std::shared_ptr<ui::pages::PageTemplate>> m_Opened;
};

}  // namespace ui_pages_test
