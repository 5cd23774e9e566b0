/*
 * Routes exchange completions to the delayed function first and to the base method otherwise, and
 * tells the user what the converter still runs or has stored. A notice about a stored result waits
 * in m_ResultTo until no exchange is owed; later completions that the function does not own try it
 * again.
 */
#include "ui/methods/delayed_function_method.h"

#include <exception>
#include <utility>

namespace ui::methods {

std::shared_ptr<framework::IPrivateProcess> DelayedFunctionMethod::DelayedCallback() {
    return std::dynamic_pointer_cast<framework::IPrivateProcess>(Object());
}

void DelayedFunctionMethod::NameWhatTheConverterKeeps(Teller to) {
    // Cancel stops the polls, not the function: the converter stores what it measures.
    if (m_Function.TimerEnabled()) {
        Tell(to, MessageText("function_runs_on"));
        return;
    }
    m_ResultTo = to;
    NoteUntoldResult();
}

void DelayedFunctionMethod::Tell(Teller to, const std::string& text) {
    if (to == Teller::Host) {
        NoteLeftOnDevice(text);
    } else if (const auto context = GetDTMContext()) {
        context->MessageBox(text, 0);
    }
}

std::string DelayedFunctionMethod::StoredResultText() const {
    return MessageText("function_result_stored");
}

void DelayedFunctionMethod::NoteUntoldResult() {
    // ResultUntold is asked only once nothing is owed, because an outstanding read may still give
    // the data set its result.
    if (!m_ResultTo || ExchangeOwed()) return;
    // Emptied before telling, so one request gives at most one message.
    const Teller to = *std::exchange(m_ResultTo, std::nullopt);
    if (m_Function.ResultUntold()) Tell(to, StoredResultText());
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
        // After an exception the base method does not see this completion.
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
