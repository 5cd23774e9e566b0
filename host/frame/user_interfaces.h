#pragma once
// The reference frame's user interfaces: the frame opens the user control that serves a DTM
// function of an open instance and hosts it until it is closed.
//
// Opening asks the DTM which control serves the function (IDtmActiveXInformation, by ProgID),
// creates it through the component's control registry (nothing else can be created), gives it
// its size, starts it with IDtmActiveXControl_Init (a new invoke id without braces, the
// function call, the DTM object) and shows it. Closing calls IDtmActiveXControl_PrepareToRelease
// and, when the control agrees, terminates and drops it. A close request of the DTM's own
// (IPrivateGUI_CloseGUI, also while the DTM prepares its release) reaches the frame through
// the instance's container and is answered the same way.
//
// A hosted control can be seen as the text dump of its control tree and as an SVG picture.
//
// Lives inside the life of its ReferenceFrame (it is destroyed first) and registers itself
// with it, so that the frame closes an instance's user interfaces before the instance.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "widgets/user_control.h"

namespace frame {

class ReferenceFrame;

// A control as its user knows it: "device identification", "device method Calib_Zero", "page
// measured_values2".
std::string ControlName(const widgets::UserControl& control);

class UserInterfaces {
  public:
    explicit UserInterfaces(ReferenceFrame& frame);
    // Releases what is still open and stops answering the containers' close requests. The
    // work of what is open ends first (ReferenceFrame::EndWork); one that still refuses its
    // release is terminated all the same.
    ~UserInterfaces();
    UserInterfaces(const UserInterfaces&) = delete;
    UserInterfaces& operator=(const UserInterfaces&) = delete;

    // Opens the user interface of functionId for an open instance; its invoke id, or "" when
    // the DTM names no control, the control is unknown or its Init fails (LastError says why).
    // A width and height of 0 keep the control's designed size.
    std::string Open(const std::string& systemTag, int32_t functionId, int width = 0,
                     int height = 0);
    // The ProgID of the control that serves functionId for an open instance, as Open asks the
    // DTM for it; "" when the instance is not open or the DTM names none.
    std::string ControlOf(const std::string& systemTag, int32_t functionId) const;
    // Opens a control by its ProgID with the function call given, as the navigation container
    // hosts the page of a tree node: its invoke id ends in "$" (never a top-level user
    // interface). "" when the control is unknown or its Init fails (LastError says why).
    std::string OpenControl(const std::string& systemTag, const std::string& progId,
                            const std::string& functionCall);
    // Releases the control; false when the id is unknown or the control refuses (it then
    // stays open; LastError names it as Name does, never by its invoke id).
    bool Close(const std::string& invokeId);
    // Releases every user interface of the instance, the newest first; false (LastError says
    // why) at the first that refuses, which stays open with those not yet asked.
    bool CloseAll(const std::string& systemTag);
    bool IsOpen(const std::string& invokeId) const;
    // The open invoke ids, in the order they were opened.
    std::vector<std::string> OpenIds() const;

    std::shared_ptr<widgets::UserControl> Control(const std::string& invokeId) const;
    // The user interface as its user knows it: "the navigation", "function 101 (device
    // identification)", "function 41 (page measured_values2)", "device method Calib_Zero"; ""
    // for an unknown id.
    std::string Name(const std::string& invokeId) const;
    // The text dump of the control tree; "" for an unknown id.
    std::string DumpText(const std::string& invokeId) const;
    // The SVG picture; "" for an unknown id.
    std::string Svg(const std::string& invokeId) const;
    // Writes the SVG picture to file; false for an unknown id or a file that cannot be written.
    bool WriteSvg(const std::string& invokeId, const std::filesystem::path& file);

    const std::string& LastError() const { return m_LastError; }

  private:
    struct Hosted {
        std::string InvokeId;
        std::string SystemTag;
        std::shared_ptr<widgets::UserControl> Control;
        int32_t FunctionId = 0;  // the function Open opened it for; 0 for OpenControl
    };

    const Hosted* Find(const std::string& invokeId) const;
    // Why the hosted user interface refused its release, naming it.
    std::string ReleaseRefusal(const Hosted& hosted) const;
    std::string Fail(std::string text);
    void ListenToCloseRequests(const std::string& systemTag);

    ReferenceFrame& m_Frame;
    std::vector<Hosted> m_Hosted;
    std::vector<std::string> m_Listening;  // the system tags whose close requests come here
    std::string m_LastError;
};

}  // namespace frame
