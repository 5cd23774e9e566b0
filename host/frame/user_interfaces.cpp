/*
 * Hosts the user controls of open DTM instances, from creation to release. Open and OpenControl
 * create a control, start it under a new invoke id and append it to m_Hosted, so the list stays in
 * opening order; the lookups, the pictures and Close find it again by that id. Close asks the
 * control's consent before dropping it, and a DTM's own close request arrives at the same Close
 * through the container, possibly during a release already running. Failures return an empty or
 * false value and leave their text in m_LastError.
 */
#include "frame/user_interfaces.h"

#include <fmt/format.h>

#include <algorithm>

#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "framework/fdt/i_dtm_activex_control.h"
#include "platform/atomic_file.h"
#include "platform/guid.h"
#include "platform/vb_string.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/methods/identification/device_detect.h"
#include "ui/methods/method_template.h"
#include "widgets/dump.h"

namespace frame {

UserInterfaces::UserInterfaces(ReferenceFrame& frame) : m_Frame(frame) {
    m_Frame.SetUserInterfaces(this);
}

UserInterfaces::~UserInterfaces() {
    // Another object may have registered with the frame since; only this object's own registration
    // is withdrawn.
    if (m_Frame.HostedUserInterfaces() == this) m_Frame.SetUserInterfaces(nullptr);
    // The work under way ends first as its user would end it, what that owes the converter
    // answered (a method at work: as its Cancel does), so that few refuse.
    std::vector<std::string> tags;
    // An instance with several controls is listed once, so its work is ended once, and the loop
    // over the tags does not depend on m_Hosted staying unchanged.
    for (const Hosted& hosted : m_Hosted) {
        if (std::find(tags.begin(), tags.end(), hosted.SystemTag) == tags.end()) {
            tags.push_back(hosted.SystemTag);
        }
    }
    for (const std::string& tag : tags) {
        std::vector<ReferenceFrame::EndedWork> ended;
        if (m_Frame.IsOpen(tag)) m_Frame.EndWork(tag, ended);
    }
    // OpenIds returns a copy, so Close can erase from m_Hosted while this loop runs.
    for (const std::string& id : OpenIds()) {
        if (Close(id)) continue;
        // The host goes: one that refused its release (a method at work) is terminated all the
        // same, so that it lets go of its DTM.
        const std::shared_ptr<widgets::UserControl> control = Control(id);
        // Close also returns false for an id that went with an earlier release; there is then no
        // control left to terminate.
        if (!control) continue;
        std::erase_if(m_Hosted, [&](const Hosted& h) { return h.Control == control; });
        control->Terminate();
    }
    // The handlers capture this object and must not outlive it. They are cleared last so that
    // close requests raised by the releases above are still answered.
    for (const std::string& tag : m_Listening) {
        if (const auto container = m_Frame.Container(tag)) container->OnCloseRequest = nullptr;
    }
}

std::string UserInterfaces::Fail(std::string text) {
    // The empty string returned is the failure value of Open and OpenControl, which can therefore
    // return Fail directly. Their successes do not clear an earlier text, so it means something
    // only right after a failure.
    m_LastError = std::move(text);
    return {};
}

std::string ControlName(const widgets::UserControl& control) {
    // The first match wins: identification is tested before the method base class, and whatever is
    // neither counts as a page.
    if (dynamic_cast<const ui::methods::device_detect*>(&control)) return "device identification";
    if (dynamic_cast<const ui::methods::MethodTemplate*>(&control)) {
        return "device method " + control.TypeName();
    }
    return "page " + control.TypeName();
}

void UserInterfaces::ListenToCloseRequests(const std::string& systemTag) {
    const auto container = m_Frame.Container(systemTag);
    if (!container) return;
    // Set on every call, even for a tag already listed, so that an instance opened again with a
    // new container gets the handler too.
    container->OnCloseRequest = [this](const std::string& invokeId) { return Close(invokeId); };
    // The tag is recorded once; the destructor uses the list to find the handlers it must clear.
    for (const std::string& tag : m_Listening) {
        if (tag == systemTag) return;
    }
    m_Listening.push_back(systemTag);
}

std::string UserInterfaces::ControlOf(const std::string& systemTag, int32_t functionId) const {
    const auto dtm = m_Frame.Dtm(systemTag);
    if (!dtm) return {};
    return dtm->IDtmActiveXInformation_GetActiveXProgId(
        FunctionCallDocument(functionId, m_Frame.Settings().OperationPhase));
}

std::string UserInterfaces::Open(const std::string& systemTag, int32_t functionId, int width,
                                 int height) {
    const auto dtm = m_Frame.Dtm(systemTag);
    if (!dtm) return Fail("instance " + systemTag + " is not open");
    // Built from the same function id and operation phase as ControlOf's query, so the control is
    // started with the call the DTM was asked about.
    const std::string call = FunctionCallDocument(functionId, m_Frame.Settings().OperationPhase);
    const std::string progId = ControlOf(systemTag, functionId);
    if (progId.empty()) return Fail(fmt::format("function {} has no user interface", functionId));
    auto control = ui::CreateControl(progId);
    if (!control) return Fail("the component has no control " + progId);
    auto activeX = std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(control);
    if (!activeX) return Fail(progId + " is no DTM user interface");

    // The frame's window gives the control its size before the control is started.
    const int w = width > 0 ? width : control->Width();
    // Each dimension falls back on its own: asked for 800 by 0, a control designed as 600 by 400
    // becomes 800 by 400.
    const int h = height > 0 ? height : control->Height();
    // With the size unchanged there is nothing to move, so Resize is raised directly and the
    // control's handler for it still runs before Init.
    if (w == control->Width() && h == control->Height()) {
        control->RaiseEvent("Resize");
    } else {
        control->Move(0, 0, w, h);
    }

    ListenToCloseRequests(systemTag);
    const std::string invokeId = platform::NewGuidString(false);
    // A control that fails to start was never listed, so it is terminated here and goes with the
    // local pointers.
    if (!activeX->IDtmActiveXControl_Init(invokeId, call, dtm)) {
        control->Terminate();
        return Fail(progId + " could not be started");
    }
    control->Show();
    // Listed only once started and shown; until then Close and Find do not know the id. Appending
    // at the end keeps the order that CloseAll walks backwards.
    m_Hosted.push_back({invokeId, systemTag, std::move(control), functionId});
    return invokeId;
}

std::string UserInterfaces::OpenControl(const std::string& systemTag, const std::string& progId,
                                        const std::string& functionCall) {
    const auto dtm = m_Frame.Dtm(systemTag);
    if (!dtm) return Fail("instance " + systemTag + " is not open");
    auto control = ui::CreateControl(progId);
    if (!control) return Fail("the component has no control " + progId);
    auto activeX = std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(control);
    if (!activeX) return Fail(progId + " is no DTM user interface");
    // No size is passed in, so the control keeps its own and only has Resize raised.
    control->RaiseEvent("Resize");
    ListenToCloseRequests(systemTag);
    const std::string invokeId = "nav." + platform::NewGuidString(false) + "$";
    if (!activeX->IDtmActiveXControl_Init(invokeId, functionCall, dtm)) {
        control->Terminate();
        return Fail(progId + " could not be started");
    }
    control->Show();
    // FunctionId stays 0, which makes Name leave out the function number.
    m_Hosted.push_back({invokeId, systemTag, std::move(control)});
    return invokeId;
}

bool UserInterfaces::Close(const std::string& invokeId) {
    for (auto it = m_Hosted.begin(); it != m_Hosted.end(); ++it) {
        if (platform::StrComp(it->InvokeId, invokeId, true) != 0) continue;
        // Kept alive while it releases: the release may come back here.
        const std::shared_ptr<widgets::UserControl> control = it->Control;
        auto activeX = std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(control);
        // A control without the interface cannot be asked and counts as refusing.
        if (!activeX || !activeX->IDtmActiveXControl_PrepareToRelease()) {
            m_LastError = ReleaseRefusal(*it);
            return false;
        }
        // Searched by control, not by iterator, because a nested Close during the release may have
        // changed the vector. The entry goes before Terminate, so a lookup made meanwhile no
        // longer finds it.
        std::erase_if(m_Hosted, [&](const Hosted& h) { return h.Control == control; });
        control->Terminate();
        return true;
    }
    m_LastError = "no user interface " + invokeId + " is open";
    return false;
}

std::string UserInterfaces::ReleaseRefusal(const Hosted& hosted) const {
    if (const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(hosted.Control)) {
        // The container refuses for the page it hosts.
        const auto page = container->HostedPage();
        return page ? fmt::format("the navigation (its page {} is at work) refused its release",
                                  page->TypeName())
                    : std::string("the navigation refused its release");
    }
    // Name looks the id up in m_Hosted, so the entry must still be listed when this runs.
    return Name(hosted.InvokeId) + " is at work and refused its release";
}

bool UserInterfaces::CloseAll(const std::string& systemTag) {
    const std::vector<std::string> ids = OpenIds();
    // With A, B and C opened in that order and B refusing, C is closed and A is never asked.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        // One may have gone with the release of another (its DTM's close request).
        const Hosted* hosted = Find(*id);
        if (hosted && hosted->SystemTag == systemTag && !Close(*id)) return false;
    }
    return true;
}

// The pointer leads into m_Hosted and holds only until an entry is added or removed.
const UserInterfaces::Hosted* UserInterfaces::Find(const std::string& invokeId) const {
    for (const Hosted& hosted : m_Hosted) {
        if (platform::StrComp(hosted.InvokeId, invokeId, true) == 0) return &hosted;
    }
    return nullptr;
}

bool UserInterfaces::IsOpen(const std::string& invokeId) const {
    return Find(invokeId) != nullptr;
}

std::vector<std::string> UserInterfaces::OpenIds() const {
    std::vector<std::string> ids;
    for (const Hosted& hosted : m_Hosted) ids.push_back(hosted.InvokeId);
    return ids;
}

std::shared_ptr<widgets::UserControl> UserInterfaces::Control(const std::string& invokeId) const {
    const Hosted* hosted = Find(invokeId);
    return hosted ? hosted->Control : nullptr;
}

std::string UserInterfaces::Name(const std::string& invokeId) const {
    const Hosted* hosted = Find(invokeId);
    if (!hosted) return {};
    // Tested before the function number, so the navigation is named alike whichever way it was
    // opened.
    if (std::dynamic_pointer_cast<ui::ctlNavigContainer>(hosted->Control)) return "the navigation";
    const std::string control = ControlName(*hosted->Control);
    return hosted->FunctionId > 0 ? fmt::format("function {} ({})", hosted->FunctionId, control)
                                  : control;
}

std::string UserInterfaces::DumpText(const std::string& invokeId) const {
    const Hosted* hosted = Find(invokeId);
    return hosted ? widgets::DumpControlTree(*hosted->Control) : std::string();
}

std::string UserInterfaces::Svg(const std::string& invokeId) const {
    const Hosted* hosted = Find(invokeId);
    return hosted ? ui::ControlPicture(*hosted->Control) : std::string();
}

bool UserInterfaces::WriteSvg(const std::string& invokeId, const std::filesystem::path& file) {
    const std::string svg = Svg(invokeId);
    // An empty picture is reported as an unknown id, and the target file is left untouched.
    if (svg.empty()) {
        m_LastError = "no user interface " + invokeId + " is open";
        return false;
    }
    return platform::WriteFileAtomically(file, svg, m_LastError);
}

}  // namespace frame
