#include "ui/methods/delayed_function_method.h"

#include <exception>

namespace ui::methods {

std::shared_ptr<framework::IPrivateProcess> DelayedFunctionMethod::DelayedCallback() {
    return std::dynamic_pointer_cast<framework::IPrivateProcess>(Object());
}

void DelayedFunctionMethod::OnLeavingRun() {
    // Cancel stops the polls, not the function: the converter stores what it measures.
    if (m_Function.TimerEnabled()) {
        NoteLeftOnDevice(MessageText("function_runs_on"));
        return;
    }
    m_bResultToName = true;
    NoteUntoldResult();
}

std::string DelayedFunctionMethod::StoredResultText() const {
    return MessageText("function_result_stored");
}

void DelayedFunctionMethod::NoteUntoldResult() {
    if (!m_bResultToName || ExchangeOwed()) return;
    m_bResultToName = false;
    if (m_Function.ResultUntold()) NoteLeftOnDevice(StoredResultText());
}

void DelayedFunctionMethod::IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                              const platform::Variant& ExtraData) {
    try {
        if (m_Function.OnProcessFinished(InvokeId, ExtraData)) {
            HostReleasesPage();
            return;
        }
    } catch (const std::exception& error) {
        Trace("IPrivateProcess_OnProcessFinished", error.what());
        return;
    }
    MethodTemplate::IPrivateProcess_OnProcessFinished(InvokeId, ExtraData);
    try {
        NoteUntoldResult();
    } catch (const std::exception& error) {
        Trace("IPrivateProcess_OnProcessFinished", error.what());
    }
}

}  // namespace ui::methods
