#pragma once
// A device method that runs one delayed device function: it owns the function's driver, lends
// it the method's pointer, message box, trace and process callback, and routes the function's
// completions to it before the method's own exchanges.

#include <memory>
#include <optional>
#include <string>

#include "ui/methods/delayed_function.h"
#include "ui/methods/method_template.h"

namespace ui::methods {

class DelayedFunctionMethod : public PrintedMethod, public IDelayedFunctionHost {
  public:
    const DelayedFunction& Function() const { return m_Function; }

    // --- IPrivateProcess
    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) override;

    // --- IDelayedFunctionHost
    std::shared_ptr<framework::IPrivateProcess> DelayedCallback() override;
    void DelayedPointer(int pointer) override { SetPointer(pointer); }
    void DelayedMessage(const std::string& key) override { ShowMessage(key); }
    void DelayedTrace(const std::string& member, const std::string& message) override {
        Trace(member, message);
    }

  protected:
    // Who learns what the converter keeps of the run's function: the host that ends the
    // program (its end line), or the user (a box after the user's Cancel).
    enum class Teller { Host, User };
    // A run left while the converter runs the function: it goes on and stores its result. A
    // run left after the function has ended: what it stored and the data set does not hold is
    // named, once what the run's Cancel owes has been answered (a write of the result may tell
    // the data set).
    void NameWhatTheConverterKeeps(Teller to);
    // The program's end and a forced release name it to the host; the user's Cancel names it
    // in a box.
    void OnLeavingRun() override { NameWhatTheConverterKeeps(Teller::Host); }
    void OnCancelling() override { NameWhatTheConverterKeeps(Teller::User); }
    // What the converter stored of the function that ended and the data set does not hold; by
    // default that the data set learns the result from the next upload.
    virtual std::string StoredResultText() const;

    DelayedFunctionMethod(const MethodDesign& design, const DelayedFunctionDesign& function)
        : PrintedMethod(design), m_Function(function, *this) {}

    DelayedFunction m_Function;

  private:
    // Names the function's result left on the converter once nothing owed is on the line.
    void NoteUntoldResult();
    void Tell(Teller to, const std::string& text);

    // A run was left after its function ended: who learns the result.
    std::optional<Teller> m_ResultTo;
};

}  // namespace ui::methods
