#pragma once
// ctlMonitor: the communication monitor the frame opens by itself for function 102. A running,
// coloured log of the FDT calls the DTM object receives (interface lines) and of the
// communication events and transaction data that come back (protocol lines). While open it is
// the DTM object's monitor (dtm::IMonitorHost): attached in Init, detached right after it
// unregisters, and then only when it is still the attached one, so a monitor that closes does
// not cut off a second monitor that took the lines over.
//
// MessageLine shows a line when the check box of its kind is ticked (a filtered line is lost),
// appends it with a carriage return and line feed in its colour, and keeps the log within its
// maximum length of 5,000,000 characters: over 4,999,000 the first 20 lines are removed; when
// the new line would still not fit, further leading lines go, and a single line longer than
// the whole log is cut so that it fits with its line break.
//
// Clear empties the log. Save asks the host for a file name, asks before replacing an existing
// file, and writes the log's text and one more line break in the 8-bit code page through a
// temporary file beside it that is renamed over the target only when complete; a failure is
// reported in a message box and leaves no file behind. The Save button is enabled when the
// frame allows the DTM's own dialogs at initialisation.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "dtm/main/monitor_sink.h"
#include "ui/frame/frame_control.h"
#include "widgets/common_controls.h"

namespace ui {

class ctlMonitor final : public FrameControl,
                         public dtm::IPrivateGUIStyleGuide,
                         public dtm::IMonitorSink {
  public:
    static constexpr int kMaxLogLength = 5000000;
    // Over this length the next line first removes the oldest 20 lines.
    static constexpr int kCutLength = kMaxLogLength - 1000;

    ctlMonitor();

    void MessageLine(const std::string& Textline, int32_t Color, bool IsInterfaceMsg) override;

    // The log's plain text.
    const std::string& LogText() const;
    std::shared_ptr<widgets::RichTextBox> Log() const;
    // The clicks of the two buttons.
    void Clear();
    void Save();
    // Writes the log (text and one more line break) to file; false with error set on failure,
    // the file then left as it was.
    bool WriteLog(const std::filesystem::path& file, std::string& error) const;

    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

  protected:
    void AfterDtmKept() override;
    void AfterDataSetLock() override;
    void AfterInitControls() override;
    void AfterUnregistered() override;

  private:
    std::shared_ptr<dtm::IMonitorHost> MonitorHost() const;
    void RemoveLeadingText(int count);
    void MakeRoomFor(int length);
};

}  // namespace ui
