#pragma once
// The timer and the common controls the pages use: progress bar, image list, rich-text box,
// tab strip and common dialog.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/collection.h"
#include "platform/timer.h"
#include "widgets/control.h"
#include "widgets/picture.h"

namespace widgets {

// Raises Timer every Interval milliseconds while Enabled, from the event loop that was
// current when it was created. Starts Enabled with Interval 0 (not firing).
class Timer : public Control {
  public:
    Timer();
    int Interval() const { return timer_.Interval(); }
    // Negative raises 380.
    void SetInterval(int ms);
    std::string DumpDetails() const override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
    void OnEnabledChanged() override;

  private:
    platform::Timer timer_;
};

// Min, Max and Value as Single. Value must lie in Min..Max and Min may not exceed Max (380);
// moving a bound past Value moves Value with it.
class ProgressBar : public Control {
  public:
    ProgressBar();
    float Min() const { return min_; }
    float Max() const { return max_; }
    float Value() const { return value_; }
    void SetMin(float value);
    void SetMax(float value);
    void SetValue(float value);
    std::string DumpDetails() const override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    float min_ = 0;
    float max_ = 100;
    float value_ = 0;
};

// Pictures by key (ignoring case) or 1-based position.
class ImageList : public Control {
  public:
    ImageList();
    platform::Collection<PicturePtr>& ListImages() { return images_; }
    const platform::Collection<PicturePtr>& ListImages() const { return images_; }

  private:
    platform::Collection<PicturePtr> images_;
};

// Text with a colour per character. SelStart and SelLength (0-based, clamped to the text)
// select a range; SelText replaces it in SelColor and leaves the insertion point behind the
// new text. MaxLength (0: none) limits the bytes SelText inserts, cut between two characters.
// Text replaces everything in black and raises Change, as SelText does.
//
// The text and its colours sit at the end of buffers whose leading part may hold text already
// removed: appending at the end costs the length of the new text (amortised), and removing a
// leading range (a log dropping its oldest lines) only moves the start. The buffers are
// compacted once the removed part outgrows the text, or when Text() has to hand out one string;
// TextView() never compacts. A view or reference into the text holds until the next change.
class RichTextBox : public Control {
  public:
    RichTextBox();
    const std::string& Text() const override;
    void SetText(std::string value) override;
    std::string_view TextView() const;
    int TextLength() const { return static_cast<int>(buffer_.size() - head_); }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    int SelStart() const { return selStart_; }
    void SetSelStart(int value);
    int SelLength() const { return selLength_; }
    void SetSelLength(int value);
    OleColor SelColor() const { return selColor_; }
    void SetSelColor(OleColor value) { selColor_ = value; }
    std::string SelText() const;
    void SetSelText(const std::string& text);
    // Colour of the character at a 0-based position; -1 outside the text.
    OleColor ColorAt(int position) const;
    // Characters of the buffer ahead of the text (removed, not yet compacted away).
    size_t RemovedAhead() const { return head_; }

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    void Compact() const;

    int maxLength_ = 0;
    int selStart_ = 0;
    int selLength_ = 0;
    OleColor selColor_ = vbBlack;
    // Removed text [0, head_) followed by the text; colours_ runs parallel, one per character.
    mutable std::string buffer_;
    mutable std::vector<OleColor> colors_;
    mutable size_t head_ = 0;
};

struct Tab {
    std::string Caption;
    std::string Key;
    std::string ToolTipText;
    std::string Tag;
};

// Tabs counted from 1; SelectedItem is the selected tab's position (0 while there is none).
// Selecting another tab raises Click.
class TabStrip : public Control {
  public:
    TabStrip();
    std::vector<Tab>& Tabs() { return tabs_; }
    const std::vector<Tab>& Tabs() const { return tabs_; }
    Tab& AddTab(std::string caption, std::string key = {});
    int SelectedItem() const;
    // 1..number of tabs, else 380.
    void SetSelectedItem(int position);
    std::string DumpDetails() const override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    std::vector<Tab> tabs_;
    int selected_ = 0;
};

inline constexpr int32_t cdlOFNOverwritePrompt = 0x2;
inline constexpr int32_t cdlOFNHideReadOnly = 0x4;
inline constexpr int32_t cdlCancel = 32755;

// File dialogs through the host. Properties FileName, Filter, DialogTitle, Flags,
// CancelError, InitDir, DefaultExt. A cancelled dialog keeps FileName and raises 32755 when
// CancelError is set.
class CommonDialog : public Control {
  public:
    CommonDialog();
    void ShowOpen();
    void ShowSave();

  protected:
    bool TryCallMethod(std::string_view lname, EventParams& args,
                       platform::Variant& result) override;

  private:
    void Show(bool save);
};

}  // namespace widgets
