/*
 * Turns the DTM's calls into entries of one list and answers those that need an answer. Save,
 * print and close requests go first to their handler, whose result is both recorded and returned;
 * the data-set lock is granted at once, and the other calls are only recorded. Record is the
 * single way into the list and passes each new entry to OnNotification. The queries at the end
 * search that list by event text, so an event's spelling must match between the method that
 * records it and the query that looks for it.
 */
#include "frame/frame_container.h"

#include <utility>

#include "platform/vb_string.h"

namespace frame {

// Entries already recorded stay readable. Requests arriving afterwards get the answers for an
// unset handler: false for save and print, true for close.
void FrameContainer::Detach() {
    OnSaveRequest = nullptr;
    OnNotification = nullptr;
    OnCloseRequest = nullptr;
    OnPrintRequest = nullptr;
}

void FrameContainer::Record(FrameNotification notification) {
    // Appended before the handler runs, so a handler that calls Count or UploadResult already
    // finds this entry.
    m_Notifications.push_back(std::move(notification));
    // Copied: the handler may replace itself or record again.
    if (auto handler = OnNotification) handler(m_Notifications.back());
}

bool FrameContainer::IFdtContainer_SaveRequest(const std::string& systemTag) {
    // Copied: the save may run the DTM, which may detach the container.
    auto handler = OnSaveRequest;
    const bool saved = handler ? handler(systemTag) : false;
    // The fields are filled by position: Event, SystemTag, InvokeId, Success, Text. Swapping two
    // texts would still compile. Since the entry needs the answer, calls the DTM makes during the
    // save stand before it in the list.
    Record({"SaveRequest", systemTag, "", saved, ""});
    return saved;
}

bool FrameContainer::IFdtContainer_LockDataSet(const std::string& systemTag) {
    Record({"LockDataSet", systemTag, "", true, ""});
    return true;
}

bool FrameContainer::IFdtContainer_UnlockDataSet(const std::string& systemTag) {
    Record({"UnlockDataSet", systemTag, "", true, ""});
    return true;
}

void FrameContainer::IDtmEvents_OnUploadFinished(const std::string& invokeId, bool success) {
    Record({"OnUploadFinished", "", invokeId, success, ""});
}

void FrameContainer::IDtmEvents_OnDownloadFinished(const std::string& invokeId, bool success) {
    Record({"OnDownloadFinished", "", invokeId, success, ""});
}

void FrameContainer::IDtmEvents_OnPreparedToRelease(const std::string& systemTag) {
    Record({"OnPreparedToRelease", systemTag, "", true, ""});
}

void FrameContainer::IDtmEvents_OnPreparedToReleaseCommunication(const std::string& systemTag) {
    Record({"OnPreparedToReleaseCommunication", systemTag, "", true, ""});
}

void FrameContainer::IDtmEvents_OnConfigApplied(const std::string& systemTag) {
    Record({"OnConfigApplied", systemTag, "", true, ""});
}

void FrameContainer::IDtmEvents_OnInvokeFunctionRequestFinished(const std::string& invokeId,
                                                                bool success) {
    Record({"OnInvokeFunctionRequestFinished", "", invokeId, success, ""});
}

bool FrameContainer::IDtmEvents_PrintRequest(const std::string& systemTag,
                                             const std::string& functionCall) {
    // Copied: printing runs the DTM, which may detach the container.
    auto handler = OnPrintRequest;
    const bool printed = handler ? handler(systemTag, functionCall) : false;
    Record({"PrintRequest", systemTag, "", printed, functionCall});
    return printed;
}

void FrameContainer::IDtmEvents_OnParameterChanged(const std::string& systemTag,
                                                   const std::string& parameterPath) {
    Record({"OnParameterChanged", systemTag, "", true, parameterPath});
}

void FrameContainer::IDtmEvents_OnErrorMessage(const std::string& systemTag,
                                               const std::string& errorMessage) {
    // Success is false for every error message, so the entry reads as a failure.
    Record({"OnErrorMessage", systemTag, "", false, errorMessage});
}

void FrameContainer::IDtmEvents_OnFunctionChanged(const std::string& systemTag) {
    Record({"OnFunctionChanged", systemTag, "", true, ""});
}

void FrameContainer::IDtmEvents_OnOnlineStateChanged(const std::string& systemTag, bool online) {
    // Success holds the online state here: false means offline, not that a call failed.
    Record({"OnOnlineStateChanged", systemTag, "", online, ""});
}

bool FrameContainer::FrameActiveXRequests_CloseActiveXControlRequest(const std::string& invokeId) {
    // Copied: the release may run the DTM, which may detach the container.
    auto handler = OnCloseRequest;
    // The default is true, unlike for save and print, so a missing handler does not hold up the
    // close.
    const bool closed = handler ? handler(invokeId) : true;
    Record({"CloseActiveXControlRequest", "", invokeId, closed, ""});
    return closed;
}

std::vector<FrameNotification> FrameContainer::Calls(const std::string& event) const {
    std::vector<FrameNotification> calls;
    for (const auto& n : m_Notifications) {
        // Event names are compared exactly, case included. Entries are copied, so the result
        // outlives ClearNotifications.
        if (n.Event == event) calls.push_back(n);
    }
    return calls;
}

size_t FrameContainer::Count(const std::string& event) const {
    size_t count = 0;
    for (const auto& n : m_Notifications) count += n.Event == event ? 1 : 0;
    return count;
}

std::optional<bool> FrameContainer::TransferResult(const std::string& event,
                                                   const std::string& invokeId) const {
    // Invoke ids are GUID texts: compared without regard to case. The last end counts.
    for (auto it = m_Notifications.rbegin(); it != m_Notifications.rend(); ++it) {
        // With "{AB}" recorded as false and later "{ab}" as true, a search for "{AB}" starts at
        // the back and returns true.
        if (it->Event == event && platform::StrComp(it->InvokeId, invokeId, true) == 0) {
            return it->Success;
        }
    }
    // Differs from a recorded false, which means the transfer ended without success.
    // ClearNotifications also brings back this state for a transfer that has ended.
    return std::nullopt;
}

std::optional<bool> FrameContainer::UploadResult(const std::string& invokeId) const {
    return TransferResult("OnUploadFinished", invokeId);
}

std::optional<bool> FrameContainer::DownloadResult(const std::string& invokeId) const {
    return TransferResult("OnDownloadFinished", invokeId);
}

std::vector<std::string> FrameContainer::ErrorMessages() const {
    std::vector<std::string> texts;
    for (const auto& n : m_Notifications) {
        if (n.Event == "OnErrorMessage") texts.push_back(n.Text);
    }
    return texts;
}

}  // namespace frame
