/*
 * Gives each control kind its own state and rules on top of what Control supplies. Late-bound
 * access enters through Control, which lower-cases the name and calls the Try... override here; a
 * name the override doesn't know goes back to the base, which looks through the declared and the
 * common properties. The late-bound setters convert the Variant and then call the typed setters,
 * so both routes obey the same range checks. Where a change raises an event, the new state is
 * stored first, so a handler sees the finished change. In the rich-text box, buffer_, colors_ and
 * head_ must change together.
 */
#include "widgets/common_controls.h"

#include <algorithm>
#include <utility>

#include "platform/code_page.h"
#include "platform/host_services.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace widgets {

using platform::Variant;

// --- Timer -------------------------------------------------------------------------------------

Timer::Timer() : Control("Timer", kPosition | kEnabled) {
    // The callback captures this and is stored in timer_, a member, so it belongs to this control
    // alone. The tick goes through Control::RaiseEvent, so it is dropped while events are muted.
    timer_.OnTimer = [this] { RaiseEvent("Timer"); };
}

// The check comes first, so a refused value leaves the running interval as it was.
void Timer::SetInterval(int ms) {
    if (ms < 0) RaiseInvalidPropertyValue();
    timer_.SetInterval(ms);
}

// Control::SetEnabled calls this only when the flag really changes, and after storing it, so
// Enabled() already gives the new state.
void Timer::OnEnabledChanged() {
    timer_.SetEnabled(Enabled());
}

std::string Timer::DumpDetails() const {
    return "interval=" + std::to_string(Interval());
}

bool Timer::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "interval") {
        v = static_cast<int32_t>(Interval());
        return true;
    }
    return Control::TryGetProperty(n, v);
}

// The value becomes a Long before SetInterval checks it, so a late-bound "-1" ends in the same 380
// as a typed call.
bool Timer::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "interval") {
        SetInterval(platform::CLng(v));
        return true;
    }
    return Control::TrySetProperty(n, v);
}

// --- Progress bar ------------------------------------------------------------------------------

ProgressBar::ProgressBar() : Control("ProgressBar", kPlacement | kEnabled | kToolTip | kWindow) {
    // The int16_t cast makes the stored value an Integer. Control::TrySetProperty converts each
    // later value to that type and then holds it to 0..1.
    DeclareProperty("Appearance", Variant(static_cast<int16_t>(1)), 0, 1);
    DeclareProperty("BorderStyle", Variant(static_cast<int16_t>(0)), 0, 1);
}

// Keeps min_ <= value_ <= max_. With 0..100 and Value 0, SetMin(10) lifts Value to 10. To move the
// range to 200..300, raise Max first: SetMin(200) is refused while Max is still 100.
void ProgressBar::SetMin(float value) {
    if (value > max_) RaiseInvalidPropertyValue();
    min_ = value;
    value_ = std::max(value_, min_);
}

// The mirror of SetMin: with Value 80, SetMax(50) pulls Value down to 50. No event tells the
// caller that Value moved.
void ProgressBar::SetMax(float value) {
    if (value < min_) RaiseInvalidPropertyValue();
    max_ = value;
    value_ = std::min(value_, max_);
}

// Unlike the bounds, Value is never clamped: outside Min..Max it raises and the old value stays.
void ProgressBar::SetValue(float value) {
    if (value < min_ || value > max_) RaiseInvalidPropertyValue();
    value_ = value;
}

std::string ProgressBar::DumpDetails() const {
    return "value=" + platform::CStr(value_) + " min=" + platform::CStr(min_) +
           " max=" + platform::CStr(max_);
}

bool ProgressBar::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "min") {
        v = min_;
    } else if (n == "max") {
        v = max_;
    } else if (n == "value") {
        v = value_;
    } else {
        return Control::TryGetProperty(n, v);
    }
    return true;
}

bool ProgressBar::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "min") {
        SetMin(platform::CSng(v));
    } else if (n == "max") {
        SetMax(platform::CSng(v));
    } else if (n == "value") {
        SetValue(platform::CSng(v));
    } else {
        return Control::TrySetProperty(n, v);
    }
    return true;
}

// --- Image list ----------------------------------------------------------------------------------

ImageList::ImageList() : Control("ImageList", kPosition) {
    // 32767 is the largest Integer, so after the conversion to that type the limits turn away only
    // negative sizes.
    DeclareProperty("ImageWidth", Variant(static_cast<int16_t>(16)), 0, 32767);
    DeclareProperty("ImageHeight", Variant(static_cast<int16_t>(16)), 0, 32767);
}

// --- Rich-text box -------------------------------------------------------------------------------

RichTextBox::RichTextBox()
    : Control("RichTextBox", kPlacement | kEnabled | kText | kBackColor | kFont | kToolTip |
                                 kTabStop | kLocked | kWindow) {
    // Depends on kBackColor being in the mask above; without it SetBackColor raises 438.
    SetBackColor(vbWindowBackground);
}

// Text already longer than the new limit is kept; the limit counts only when SetSelText next
// inserts something.
void RichTextBox::SetMaxLength(int value) {
    if (value < 0) RaiseInvalidPropertyValue();
    maxLength_ = value;
}

// Once the removed part is at least as long as the text, copying the text to the front costs
// no more than the removals that made it, so each character is moved at most once on average.
constexpr size_t kCompactAfter = 4096;

// Although const, this may shift the characters to the front of the buffer, so a view taken
// earlier from TextView() must not be used after it.
const std::string& RichTextBox::Text() const {
    Compact();
    return buffer_;
}

std::string_view RichTextBox::TextView() const {
    return std::string_view(buffer_).substr(head_);
}

// Setting the same text again changes nothing: colours and selection survive and no Change is
// raised. Otherwise head_ goes back to 0 and colors_ gets one entry per byte of the new buffer,
// which restores the parallel layout. MaxLength is not applied here.
void RichTextBox::SetText(std::string value) {
    if (TextView() == value) return;
    buffer_ = std::move(value);
    head_ = 0;
    colors_.assign(buffer_.size(), vbBlack);
    selStart_ = 0;
    selLength_ = 0;
    RaiseEvent("Change");
}

// Cuts the same leading range from both buffers, so each colour stays with its character.
// Selection positions count from the start of the text, not of the buffer, and need no adjusting.
void RichTextBox::Compact() const {
    if (head_ == 0) return;
    buffer_.erase(0, head_);
    colors_.erase(colors_.begin(), colors_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
}

// Clears the selected length too, so set SelStart before SelLength. This also keeps selStart_ +
// selLength_ within the text when the start moves right.
void RichTextBox::SetSelStart(int value) {
    if (value < 0) RaiseInvalidPropertyValue();
    selStart_ = std::min(value, TextLength());
    selLength_ = 0;
}

// The limit is what remains behind the start: in a text of 10 with SelStart 7, a length of 5
// becomes 3.
void RichTextBox::SetSelLength(int value) {
    if (value < 0) RaiseInvalidPropertyValue();
    selLength_ = std::min(value, TextLength() - selStart_);
}

// The setters and both text-replacing methods keep selStart_ within the text, so substr has a
// valid start.
std::string RichTextBox::SelText() const {
    return std::string(
        TextView().substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_)));
}

// Works out how many bytes may go in, then either moves head_ past a removed leading range or
// edits both buffers in place. All sizes are in bytes, and start and length are relative to head_.
void RichTextBox::SetSelText(const std::string& text) {
    const auto start = static_cast<size_t>(selStart_);
    const auto length = static_cast<size_t>(selLength_);
    size_t inserted = text.size();
    if (maxLength_ > 0) {
        // The selected bytes are about to go, so they don't count against the limit. With
        // MaxLength 10 and 8 bytes of text of which 3 are selected, 5 are kept and up to 5 can be
        // inserted. If the kept part already fills the limit, nothing is inserted, but the
        // selection is still removed.
        const size_t kept = static_cast<size_t>(TextLength()) - length;
        const size_t limit = static_cast<size_t>(maxLength_);
        inserted = std::min(inserted, kept < limit ? limit - kept : 0);
        // The cut falls between two characters.
        inserted = platform::Utf8CutWithin(text, inserted);
    }
    // Nothing goes out and nothing comes in, for instance when the text is full, so no Change is
    // raised.
    if (length == 0 && inserted == 0) {
        selLength_ = 0;
        return;
    }
    if (start == 0 && inserted == 0) {
        head_ += length;  // a leading range goes: only the start moves
        const size_t remaining = buffer_.size() - head_;
        // With 10000 bytes losing 1000 at a time, head_ reaches 4000 and is below the threshold;
        // at 5000 it passes 4096 and equals the 5000 remaining, so the buffers are compacted.
        if (head_ >= kCompactAfter && head_ >= remaining) Compact();
    } else {
        const size_t at = head_ + start;
        buffer_.replace(at, length, text, 0, inserted);
        const auto from = colors_.begin() + static_cast<std::ptrdiff_t>(at);
        // The colours of the overlap are overwritten, and only the difference is inserted or
        // erased. Replacing 2 bytes with 5 recolours 2 and inserts 3; replacing 5 with 3 recolours
        // 3 and erases 2.
        const auto kept = static_cast<std::ptrdiff_t>(std::min(length, inserted));
        std::fill(from, from + kept, selColor_);
        if (inserted > length) {
            colors_.insert(from + kept, inserted - length, selColor_);
        } else {
            colors_.erase(from + kept, from + static_cast<std::ptrdiff_t>(length));
        }
    }
    selStart_ = static_cast<int>(start + inserted);
    selLength_ = 0;
    RaiseEvent("Change");
}

OleColor RichTextBox::ColorAt(int position) const {
    if (position < 0 || position >= TextLength()) return -1;
    return colors_[head_ + static_cast<size_t>(position)];
}

bool RichTextBox::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "maxlength") {
        v = static_cast<int32_t>(maxLength_);
    } else if (n == "selstart") {
        v = static_cast<int32_t>(selStart_);
    } else if (n == "sellength") {
        v = static_cast<int32_t>(selLength_);
    } else if (n == "selcolor") {
        v = selColor_;
    } else if (n == "seltext") {
        v = SelText();
    } else {
        return Control::TryGetProperty(n, v);
    }
    return true;
}

// Text is not handled here: the base does it through the virtual SetText, which reaches the
// override above.
bool RichTextBox::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "maxlength") {
        SetMaxLength(platform::CLng(v));
    } else if (n == "selstart") {
        SetSelStart(platform::CLng(v));
    } else if (n == "sellength") {
        SetSelLength(platform::CLng(v));
    } else if (n == "selcolor") {
        SetSelColor(platform::CLng(v));
    } else if (n == "seltext") {
        SetSelText(platform::CStr(v));
    } else {
        return Control::TrySetProperty(n, v);
    }
    return true;
}

// --- Tab strip ----------------------------------------------------------------------------------

TabStrip::TabStrip()
    : Control("TabStrip", kPlacement | kEnabled | kFont | kToolTip | kTabStop | kWindow) {}

// The first tab becomes the selected one without a Click. The reference points into tabs_, so it
// can dangle once another tab is added.
Tab& TabStrip::AddTab(std::string caption, std::string key) {
    tabs_.push_back(Tab{std::move(caption), std::move(key), {}, {}});
    if (selected_ == 0) selected_ = 1;
    return tabs_.back();
}

// Tabs() lets callers remove tabs without touching selected_, so the position is clamped on
// reading: with 3 stored and 2 tabs left it gives 2, and with none left 0.
int TabStrip::SelectedItem() const {
    return selected_ > static_cast<int>(tabs_.size()) ? static_cast<int>(tabs_.size()) : selected_;
}

// The position is stored before Click is raised, so a handler reads the new selection. With no
// tabs every position is refused.
void TabStrip::SetSelectedItem(int position) {
    if (position < 1 || position > static_cast<int>(tabs_.size())) RaiseInvalidPropertyValue();
    if (position == selected_) return;
    selected_ = position;
    RaiseEvent("Click");
}

std::string TabStrip::DumpDetails() const {
    std::string text = "selected=" + std::to_string(SelectedItem()) + " tabs=";
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (i > 0) text += '|';
        text += tabs_[i].Caption;
    }
    return text;
}

bool TabStrip::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "selecteditem") {
        v = static_cast<int16_t>(SelectedItem());
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool TabStrip::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "selecteditem") {
        SetSelectedItem(platform::CInt(v));
        return true;
    }
    return Control::TrySetProperty(n, v);
}

// --- Common dialog -------------------------------------------------------------------------------

CommonDialog::CommonDialog() : Control("CommonDialog", kPosition) {
    // The initial values also fix the types: anything assigned later is converted to String, Long
    // or Boolean to match.
    DeclareProperty("FileName", "");
    DeclareProperty("Filter", "");
    DeclareProperty("DialogTitle", "");
    DeclareProperty("Flags", Variant(static_cast<int32_t>(0)));
    DeclareProperty("CancelError", false);
    DeclareProperty("InitDir", "");
    DeclareProperty("DefaultExt", "");
}

void CommonDialog::ShowOpen() {
    Show(false);
}
void CommonDialog::ShowSave() {
    Show(true);
}

// Both dialogs share this path and differ only in the host call. The host gets the present
// FileName, so an earlier choice is passed in again.
void CommonDialog::Show(bool save) {
    const std::string title = platform::CStr(GetProperty("DialogTitle"));
    const std::string filter = platform::CStr(GetProperty("Filter"));
    const std::string file = platform::CStr(GetProperty("FileName"));
    auto& host = platform::Host();
    const auto chosen = save ? host.GetSaveFileName(title, filter, file)
                             : host.GetOpenFileName(title, filter, file);
    // With CancelError off, a cancelled dialog simply returns and FileName still holds its earlier
    // value, so a caller can't tell the two outcomes apart by an error.
    if (chosen) {
        SetProperty("FileName", *chosen);
    } else if (platform::CBool(GetProperty("CancelError"))) {
        platform::RaiseError(cdlCancel, "Cancel was selected.");
    }
}

// Neither method sets result, so the caller gets the Variant that CallMethod created.
bool CommonDialog::TryCallMethod(std::string_view n, EventParams& args, Variant& result) {
    if (n == "showopen") {
        ShowOpen();
    } else if (n == "showsave") {
        ShowSave();
    } else {
        return Control::TryCallMethod(n, args, result);
    }
    return true;
}

}  // namespace widgets
