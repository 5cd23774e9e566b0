#pragma once
// The reference frame's container of one DTM instance: the object the frame hands to
// IDtm_Environment. It implements the three frame-side interfaces a DTM calls (the container
// with save requests and the data-set lock, the DTM's notifications, the close requests of
// its user interfaces), records every call in order, and passes save requests and
// notifications on to the frame through handlers.
//
// The container never holds the DTM: the DTM holds the container (through its context), so a
// reference back would keep both alive. Handlers the frame sets are cleared by the frame
// before it lets go of the instance.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/fdt/frame_activex_requests.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_container.h"

namespace frame {

// One call of the DTM to the frame, as the container received it.
struct FrameNotification {
    std::string Event;      // the member's name without its interface: "OnUploadFinished", ...
    std::string SystemTag;  // as the DTM passed it ("" for members without one)
    std::string InvokeId;   // transfers, function requests and close requests
    bool Success = false;   // transfers, function, save and print requests: the answer
    std::string Text;       // error message, parameter path or function call
};

class FrameContainer : public fdt::IFdtContainer,
                       public fdt::IDtmEvents,
                       public fdt::FrameActiveXRequests {
  public:
    explicit FrameContainer(std::string systemTag) : m_SystemTag(std::move(systemTag)) {}
    std::string ClassName() const override { return "FrameContainer"; }

    const std::string& SystemTag() const { return m_SystemTag; }

    // The frame stores the instance's data set; its answer goes back to the DTM. Without a
    // handler a save request is refused.
    std::function<bool(const std::string& systemTag)> OnSaveRequest;
    // Every recorded call, after it was recorded (progress output of the frame).
    std::function<void(const FrameNotification&)> OnNotification;
    // The frame releases the user interface of that invoke id; its answer goes back to the
    // DTM. Without a handler a close request is granted and nothing is released.
    std::function<bool(const std::string& invokeId)> OnCloseRequest;
    // The frame prints the document of that function call; its answer goes back to the DTM.
    // Without a handler a print request is refused.
    std::function<bool(const std::string& systemTag, const std::string& functionCall)>
        OnPrintRequest;
    // Drops the handlers (the frame lets go of the instance).
    void Detach();

    // --- IFdtContainer ------------------------------------------------------------------
    bool IFdtContainer_SaveRequest(const std::string& systemTag) override;
    // The reference frame has one user: every lock is granted. Both are recorded.
    bool IFdtContainer_LockDataSet(const std::string& systemTag) override;
    bool IFdtContainer_UnlockDataSet(const std::string& systemTag) override;

    // --- IDtmEvents ---------------------------------------------------------------------
    void IDtmEvents_OnUploadFinished(const std::string& invokeId, bool success) override;
    void IDtmEvents_OnDownloadFinished(const std::string& invokeId, bool success) override;
    void IDtmEvents_OnPreparedToRelease(const std::string& systemTag) override;
    void IDtmEvents_OnPreparedToReleaseCommunication(const std::string& systemTag) override;
    void IDtmEvents_OnConfigApplied(const std::string& systemTag) override;
    void IDtmEvents_OnInvokeFunctionRequestFinished(const std::string& invokeId,
                                                    bool success) override;
    // Passed on to OnPrintRequest, then recorded with its answer.
    bool IDtmEvents_PrintRequest(const std::string& systemTag,
                                 const std::string& functionCall) override;
    void IDtmEvents_OnParameterChanged(const std::string& systemTag,
                                       const std::string& parameterPath) override;
    void IDtmEvents_OnErrorMessage(const std::string& systemTag,
                                   const std::string& errorMessage) override;
    void IDtmEvents_OnFunctionChanged(const std::string& systemTag) override;
    void IDtmEvents_OnOnlineStateChanged(const std::string& systemTag, bool online) override;

    // --- FrameActiveXRequests -------------------------------------------------------------
    // Passed on to OnCloseRequest, then recorded with its answer.
    bool FrameActiveXRequests_CloseActiveXControlRequest(const std::string& invokeId) override;

    // --- What the DTM told the frame --------------------------------------------------------
    const std::vector<FrameNotification>& Notifications() const { return m_Notifications; }
    // The calls of that event, in order.
    std::vector<FrameNotification> Calls(const std::string& event) const;
    size_t Count(const std::string& event) const;
    // The success the DTM reported for the transfer with that invoke id; nullopt while it
    // has not ended.
    std::optional<bool> UploadResult(const std::string& invokeId) const;
    std::optional<bool> DownloadResult(const std::string& invokeId) const;
    // Error messages of the DTM, in order.
    std::vector<std::string> ErrorMessages() const;
    void ClearNotifications() { m_Notifications.clear(); }

  private:
    void Record(FrameNotification notification);
    std::optional<bool> TransferResult(const std::string& event, const std::string& invokeId) const;

    std::string m_SystemTag;
    std::vector<FrameNotification> m_Notifications;
};

}  // namespace frame
