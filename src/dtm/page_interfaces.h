#pragma once
// Interfaces through which shared code reaches the pages, device methods and frame controls
// without knowing their classes. A caller asks a control for the interface (dynamic cast) and
// treats a control without it as one that offers nothing.

#include <cstdint>
#include <string>

#include "framework/i_private_data_element.h"
#include "platform/collection.h"
#include "platform/variant.h"

namespace dtm {

// The event a method's control raises whenever it is at its initial state: after a step button
// and a completion were handled, and before Next starts a run. Parameter 0 is True when nothing
// the method owes the converter is on the line (its page may go without refusing); a host that
// releases the page (its node is gone) sets parameter 1 True, and the method starts no run.
// A parameter page raises it too, with parameter 0 True, when its read or write has ended (a
// page is always at its start; only its write holds its release).
inline constexpr const char* kMethodAtStartEvent = "MethodAtStart";

// A device method (wizard).
class IDDMethod : public virtual platform::Object {
  public:
    // The wizard state; 0 is the initial state, in which the method does nothing.
    virtual int16_t IDDMethod_MethodState() const = 0;
    virtual void IDDMethod_SetMethodState(int16_t value) = 0;
    // True while MethodState > 0.
    virtual bool IDDMethod_IsMethodRunning() = 0;
    // Moves to NewState; entering state 1 claims the DTM-wide running flag first (back to the
    // initial state when it cannot be had), returning to 0 releases it.
    virtual void IDDMethod_ChangeState(int16_t NewState) = 0;
    // Claims the DTM-setting element "IsMethodRunning"; false (after telling the user) when
    // another method of the instance holds it.
    virtual bool IDDMethod_SetRunningFlag() = 0;
    virtual void IDDMethod_ResetRunningFlag() = 0;
};

// How a user interface ended the work it had under way when its host asked it to.
enum class WorkEnd : int32_t {
    None = 0,       // none was under way
    Finished = 1,   // a method on its last step: as Finish does (it sends and decides nothing)
    Cancelled = 2,  // a method at work: as its Cancel does
};

// A user interface that refuses its release while it works with the converter (a device
// method). A host that must let it go all the same (the program ends) first asks it to end
// that work as its user would, then runs the event loop until what that owes the converter
// has been answered, and releases it only then.
class IPrivateEndWork : public virtual platform::Object {
  public:
    // Ends the work under way; a host calls it again whenever the control has gone back to
    // work (a start that was on the line has gone on).
    virtual WorkEnd IPrivateEndWork_EndWork() = 0;
    // Nothing is under way any more, nor anything ending the work owes: the release is no
    // longer refused.
    virtual bool IPrivateEndWork_WorkEnded() const = 0;
    // What the converter may now hold that nobody chose, since the host first asked: what
    // ending the work owed that could not reach it, or could not be undone (a device function
    // it runs on its own); "" when there is nothing of the kind.
    virtual std::string IPrivateEndWork_LeftOnDevice() const = 0;
};

// Help pane and displayed parameters of a page, method or frame control.
class IPrivateGUIExtenstions : public virtual platform::Object {
  public:
    // The control's help pane, or null when it has none.
    virtual platform::ObjectPtr IPrivateGUIExtenstions_GetParamHelpCtl() = 0;
    // Adds the data elements the control displays, each under its element name, including
    // those of nested controls that have this interface.
    virtual void IPrivateGUIExtenstions_GetDisplayedParameters(
        platform::Collection<framework::DataElementPtr>& collPars) = 0;
};

// Look of a control: colours and positions for the look selected by "UsedStyleGuide".
class IPrivateGUIStyleGuide : public virtual platform::Object {
  public:
    virtual void IPrivateGUIStyleGuide_ChangeStyleGuideColors() = 0;
    virtual void IPrivateGUIStyleGuide_ChangeControlsPosition() = 0;
};

// Parameter controls of a page or method for the documentation.
class IPrivatePrint : public virtual platform::Object {
  public:
    // Those of nested controls with this interface first, then the control's own, each group
    // in the order of the control's controls. CtlName is passed by callers ("" from the
    // documentation) and may be ignored.
    virtual platform::Collection<platform::ObjectPtr> IPrivatePrint_GetParameters(
        const std::string& CtlName) = 0;
};

}  // namespace dtm
