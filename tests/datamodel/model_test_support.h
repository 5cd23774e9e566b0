#pragma once
// Support for the data-model tests that need the files beside the component: a temporary
// component folder with Resources/DTM.ini and XMLData/DTMDictionary.xml, and a DTM context
// with a clsDataModel and an initialised DTMState.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "datamodel/data_model.h"
#include "dtm/dtm_state.h"
#include "dtm/trace.h"
#include "framework/dtm_context.h"
#include "platform/component_info.h"

namespace datamodel_test {

// A component folder of its own for one test; the previous folder and a fresh trace switch
// are restored afterwards.
class TempComponentFolder {
  public:
    TempComponentFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_Saved = platform::App().Path;
        m_Folder = std::filesystem::temp_directory_path() /
                   ("dtm_model_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder / "Resources");
        std::filesystem::create_directories(m_Folder / "XMLData");
        platform::SetComponentFolder(m_Folder);
        dtm::ResetTraceSwitchForTests();
    }
    ~TempComponentFolder() {
        platform::SetComponentFolder(m_Saved);
        dtm::ResetTraceSwitchForTests();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    TempComponentFolder(const TempComponentFolder&) = delete;
    TempComponentFolder& operator=(const TempComponentFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Folder; }
    void WriteIni(const std::string& text) const { Write("Resources/DTM.ini", text); }
    void WriteDictionary(const std::string& xml) const { Write("XMLData/DTMDictionary.xml", xml); }
    void Write(const std::string& relative, const std::string& content) const {
        std::ofstream(m_Folder / relative, std::ios::binary) << content;
    }

  private:
    std::filesystem::path m_Saved;
    std::filesystem::path m_Folder;
};

// A DTM context with a clsDataModel (catalogue builders as given) and a DTMState.
struct ModelContext {
    explicit ModelContext(datamodel::CatalogueBuilders builders = {})
        : Model(std::make_shared<datamodel::clsDataModel>(std::move(builders))) {
        Context->Init(nullptr, Model, nullptr, nullptr);
        Context->SetDTMState(State);
        State->Init(*Context);
    }

    framework::Parameters& Params() const { return *Context->Parameters(); }
    datamodel::DataElementRef Element(const std::string& path) const {
        return datamodel::AsDataElement(Params().Item(path));
    }

    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
    std::shared_ptr<datamodel::clsDataModel> Model;
    std::shared_ptr<dtm::DTMState> State = std::make_shared<dtm::DTMState>();
};

}  // namespace datamodel_test
