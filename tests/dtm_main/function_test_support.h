#pragma once
// Support for the tests of the function list, documentation and document members: a frame
// container that records what the DTM asks of it, and a DTM context in a temporary component
// folder with a DTMState and a small dictionary.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/model_test_support.h"
#include "dtm/dtm_state.h"
#include "framework/dtm_context.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/language_dictionary.h"
#include "platform/vb_error.h"

namespace funcdoc_test {

// Logs "save:<tag>", "lock:<tag>", "unlock:<tag>", "print:<tag>:<function call>" and
// "finished:<invoke id>:<0|1>".
class RecordingFrame : public fdt::IFdtContainer, public fdt::IDtmEvents {
  public:
    std::vector<std::string> Log;
    bool SaveAnswer = true;
    bool LockAnswer = true;
    bool ThrowOnPrint = false;
    std::function<void()> OnPrint;  // runs inside PrintRequest, after logging

    bool IFdtContainer_SaveRequest(const std::string& systemTag) override {
        Log.push_back("save:" + systemTag);
        return SaveAnswer;
    }
    bool IFdtContainer_LockDataSet(const std::string& systemTag) override {
        Log.push_back("lock:" + systemTag);
        return LockAnswer;
    }
    bool IFdtContainer_UnlockDataSet(const std::string& systemTag) override {
        Log.push_back("unlock:" + systemTag);
        return true;
    }
    bool IDtmEvents_PrintRequest(const std::string& systemTag,
                                 const std::string& functionCall) override {
        Log.push_back("print:" + systemTag + ":" + functionCall);
        if (ThrowOnPrint) platform::RaiseError(platform::vbErrInvalidCall);
        if (OnPrint) OnPrint();
        return true;
    }
    void IDtmEvents_OnInvokeFunctionRequestFinished(const std::string& invokeId,
                                                    bool success) override {
        Log.push_back("finished:" + invokeId + ":" + (success ? "1" : "0"));
    }
    void IDtmEvents_OnUploadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnDownloadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnPreparedToRelease(const std::string&) override {}
    void IDtmEvents_OnPreparedToReleaseCommunication(const std::string&) override {}
    void IDtmEvents_OnConfigApplied(const std::string&) override {}
};

// The DTMFunctions section every test dictionary carries: the online functions by name.
inline constexpr const char* kFunctionSection = R"xml(
    <Section name="DTMFunctions">
      <Entry key="func_10" label="Parameter" applicationId="fdtOfflineParameterize"/>
      <Entry key="func_30" name="Observe" label="Observe"/>
      <Entry key="func_40" name="Observe" label="Trend"/>
      <Entry key="func_41" name="Observe" label="Measured values"/>
      <Entry key="func_50" name="Diagnosis" label="Diagnosis"/>
      <Entry key="func_60" name="Simulation" label="Simulation"/>
      <Entry key="func_102" label="Communication monitor"/>
      <Entry key="Start" label="Start page"/>
      <Entry key="Outputs" label="Outputs"/>
      <Entry key="Current output A" label="Current output A"/>
    </Section>)xml";

inline std::string Dictionary(const std::string& sections = kFunctionSection) {
    return "<DTMDictionary><Language id=\"9\" name=\"English\">" + sections +
           "</Language></DTMDictionary>";
}

// A context of its own component folder: the INI file is written before the DTMState reads
// its options; the dictionary is loaded with English selected.
class ContextInFolder {
  public:
    explicit ContextInFolder(const std::string& ini = "",
                             const std::string& dictionary = Dictionary()) {
        if (!ini.empty()) Folder.WriteIni(ini);
        Folder.WriteDictionary(dictionary);
        Context->SetDTMState(State);
        State->Init(*Context);
        Context->SetSystemTag("SYS1");
        Context->Dictionary()->Load(*Context, "DTMDictionary");
        Context->Dictionary()->SelectLanguage(9, true);
    }

    void AttachFrame() { Context->SetContainer(Frame); }

    datamodel_test::TempComponentFolder Folder;
    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
    std::shared_ptr<dtm::DTMState> State = std::make_shared<dtm::DTMState>();
    std::shared_ptr<RecordingFrame> Frame = std::make_shared<RecordingFrame>();
};

}  // namespace funcdoc_test
