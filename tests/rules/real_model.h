#pragma once
// The whole converter catalogue in a built data model, for the tests of the rule operations:
// built once per test suite (RealModelTest), put back to its built state before every test.
// Every change notice is recorded (element name and its validity at the notice) by a device-
// rules wrapper in front of the converter's DeviceRules.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/model_test_support.h"
#include "dtm/trace.h"
#include "framework/parameters.h"
#include "platform/component_info.h"
#include "platform/variant.h"
#include "rules/device_rules.h"

namespace rules_test {

struct Notice {
    std::string Name;
    bool Valid;  // the element's validity when it was announced
};

// Records every notice (each reaches EvaluateParamDependencies once) and hands it on.
class NoticeRecorder final : public datamodel::IDeviceRules {
  public:
    explicit NoticeRecorder(std::shared_ptr<datamodel::IDeviceRules> rules)
        : m_Rules(std::move(rules)) {}

    void EvaluateParamDependencies(const datamodel::DataElementRef& Element,
                                   framework::DTMContext& DTMContext, int32_t Depth) override {
        Notices.push_back({Element->Name, Element->Validity()});
        m_Rules->EvaluateParamDependencies(Element, DTMContext, Depth);
    }
    void SyncTwinParameters(const datamodel::DataElementRef& Element,
                            framework::DTMContext& DTMContext, int32_t Depth) override {
        m_Rules->SyncTwinParameters(Element, DTMContext, Depth);
    }
    void FollowReaders(const datamodel::DataElementRef& Element, framework::DTMContext& DTMContext,
                       int32_t Depth) override {
        m_Rules->FollowReaders(Element, DTMContext, Depth);
    }
    void SelectHardwareValueLists(framework::DTMContext& DTMContext) override {
        m_Rules->SelectHardwareValueLists(DTMContext);
    }
    bool CheckCNumbersFit(framework::DTMContext& DTMContext) override {
        return m_Rules->CheckCNumbersFit(DTMContext);
    }
    bool ConfigurationRefuses(const framework::Parameters& Params,
                              const datamodel::clsDataElement& element,
                              const platform::Variant& value) const override {
        return m_Rules->ConfigurationRefuses(Params, element, value);
    }

    std::vector<Notice> Notices;

    // The rules the notices are handed to (tests of single operations use an empty set, so
    // that the trigger rules do not run inside them).
    void SetRules(std::shared_ptr<datamodel::IDeviceRules> rules) { m_Rules = std::move(rules); }
    const std::shared_ptr<datamodel::IDeviceRules>& Rules() const { return m_Rules; }

  private:
    std::shared_ptr<datamodel::IDeviceRules> m_Rules;
};

class RealModel {
  public:
    RealModel()
        : m_Folder(std::filesystem::temp_directory_path() /
                   ("dtm_rules_" + std::to_string(::getpid()))) {
        m_SavedFolder = platform::App().Path;
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder / "Resources");
        std::filesystem::create_directories(m_Folder / "XMLData");
        std::ofstream(m_Folder / "Resources/DTM.ini")
            << "[TimeCritical]\nTrace=Off\n[Advanced]\nServiceAccessCode=5190\n";
        std::ofstream(m_Folder / "XMLData/DTMDictionary.xml")
            << R"(<DTMDictionary><Language id="9" name="English"/></DTMDictionary>)";
        platform::SetComponentFolder(m_Folder);
        dtm::ResetTraceSwitchForTests();

        m_Model = std::make_unique<datamodel_test::ModelContext>(datamodel::CatalogueBuilders{
            catalogue::BuildParameterCatalog1, catalogue::BuildParameterCatalog2});
        m_Model->Model->SetDeviceRules(Recorder);
        m_Model->Model->IPrivateDataModel_CreateModel(*m_Model->Context);
        Params().InitNew();
        for (const framework::DataElementPtr& item : Params()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            m_Built.push_back({e, e->TransientValue, e->ValueList(), e->Validity(),
                               e->CurValueListIndex(), e->nUnit, e->nInitUnit});
        }
        Recorder->Notices.clear();
    }
    ~RealModel() {
        m_Model.reset();
        platform::SetComponentFolder(m_SavedFolder);
        dtm::ResetTraceSwitchForTests();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    RealModel(const RealModel&) = delete;
    RealModel& operator=(const RealModel&) = delete;

    // Every element back to its state after the build, without notices; notices forgotten.
    void Reset() {
        for (const Snapshot& s : m_Built) {
            s.Element->TransientValue = s.Value;
            s.Element->SetValueList(s.ValueList);
            s.Element->SetValidity(s.Valid);
            s.Element->SetCurValueListIndex(s.ListIndex);
            s.Element->nUnit = s.Unit;
            s.Element->nInitUnit = s.InitUnit;
            s.Element->RuleTrace.reset();
        }
        Recorder->Notices.clear();
    }

    framework::Parameters& Params() const { return m_Model->Params(); }
    framework::DTMContext& Ctx() const { return *m_Model->Context; }
    datamodel::DataElementRef Element(std::string_view path) const {
        return datamodel::AsDataElement(Params().Item(path));
    }
    // Sets a value without a notice, as the test's precondition.
    void Set(std::string_view path, const platform::Variant& value) const {
        Element(path)->TransientValue = value;
    }
    void SetValid(std::string_view path, bool valid) const { Element(path)->SetValidity(valid); }
    // Forgets what the rules noted (reads, claims of use): a case starts as a new data set does,
    // with no rule having claimed the use of an element it sets up.
    void ForgetRuleRuns() const {
        for (const framework::DataElementPtr& item : Params()) {
            if (const auto element = datamodel::AsDataElement(item)) element->RuleTrace.reset();
        }
    }
    bool Valid(std::string_view path) const { return Element(path)->Validity(); }

    // The notices of one element, and their validities in order ("01" is off, then on).
    int Count(std::string_view path) const {
        int count = 0;
        for (const Notice& n : Recorder->Notices) count += n.Name == path ? 1 : 0;
        return count;
    }
    std::string Validities(std::string_view path) const {
        std::string states;
        for (const Notice& n : Recorder->Notices) {
            if (n.Name == path) states += n.Valid ? '1' : '0';
        }
        return states;
    }
    // The names announced, in order, among `paths` only.
    std::vector<std::string> Order(const std::vector<std::string>& paths) const {
        std::vector<std::string> order;
        for (const Notice& n : Recorder->Notices) {
            for (const std::string& p : paths) {
                if (n.Name == p) order.push_back(n.Name);
            }
        }
        return order;
    }
    void ClearNotices() const { Recorder->Notices.clear(); }

    const std::shared_ptr<NoticeRecorder> Recorder =
        std::make_shared<NoticeRecorder>(std::make_shared<rules::DeviceRules>());

  private:
    struct Snapshot {
        datamodel::DataElementRef Element;
        platform::Variant Value;
        std::string ValueList;
        bool Valid;
        int16_t ListIndex;
        uint8_t Unit;
        uint8_t InitUnit;
    };

    std::filesystem::path m_Folder;
    std::filesystem::path m_SavedFolder;
    std::unique_ptr<datamodel_test::ModelContext> m_Model;
    std::vector<Snapshot> m_Built;
};

// A test suite on the real model: built in SetUpTestSuite, reset before each test.
class RealModelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { s_Model = new RealModel(); }
    static void TearDownTestSuite() {
        delete s_Model;
        s_Model = nullptr;
    }
    void SetUp() override { s_Model->Reset(); }

    static RealModel& M() { return *s_Model; }

  private:
    static inline RealModel* s_Model = nullptr;
};

// A suite that tests single operations on the real model: no trigger rule runs inside them.
class RealModelWithoutRulesTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        m_Saved = M().Recorder->Rules();
        M().Recorder->SetRules(std::make_shared<rules::DeviceRules>([](rules::RuleTables&) {}));
    }
    void TearDown() override { M().Recorder->SetRules(m_Saved); }

  private:
    std::shared_ptr<datamodel::IDeviceRules> m_Saved;
};

// "rec" -> "rec/rec": the value member of a device parameter record.
inline std::string ValueMember(std::string_view record) {
    return std::string(record) + "/" + std::string(record);
}

}  // namespace rules_test
