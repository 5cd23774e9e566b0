#pragma once
// ctlSeparator: a titled separator. A horizontal line across the control's whole width with a
// caption at its left end; the caption box lies over the line, so the line appears to start
// where the caption ends. LineAppearance chooses the line: ap2D a flat filled rectangle
// (shpLine, LineHeight high, in LineBackColor), ap3D an etched line 30 twips high
// (frmSeparator, the border of a frame without caption); any other value shows none.
// LineVisible False hides whichever line is chosen.
//
// It can be initialised as a DTM user interface (nested life cycle: no data-set lock, CloseGUI
// releases it itself); it then follows the language, and the dictionary keys
// "ctlSeparator_lblTitle", "_frmSeparator" and "_frmHlp" set the captions of its children.
//
// Every property Let acts only on a change, announces the property (event "PropertyChanged"
// with the name) and lays out what it affects. The geometric properties (CaptionOffsetLeft,
// CaptionOffsetBottom, LineTop, LineHeight) are in the container's units; the containers of
// this system are measured in twips, so the twips copies equal them. A negative LineHeight
// becomes 0. The caption width is the caption text's width in the caption font plus 60 twips,
// measured again whenever the label's caption changes (the property, the dictionary) and
// from a new separator's "Caption" on.
//
// InitProperties sets up a newly placed separator; ReadProperties (the event) and
// WriteProperties keep its look in the host's property bag, LineVisible included; the caption
// font is stored as a text "name|size|bold|italic".

#include <cstdint>
#include <memory>
#include <string>

#include "platform/property_bag.h"
#include "ui/frame/frame_control.h"
#include "widgets/standard_controls.h"

namespace ui {

enum appearanceType : int32_t { ap2D = 0, ap3D = 1 };

class ctlSeparator final : public FrameControl {
  public:
    // The etched line's height in twips.
    static constexpr float kEtchedHeight = 30;
    static constexpr widgets::OleColor kCaptionBoxColor = 0x808080;

    ctlSeparator();

    std::string Caption() const;
    void SetCaption(const std::string& Val);
    float CaptionOffsetLeft() const { return m_CaptionOffsetLeft; }
    void SetCaptionOffsetLeft(float Val);
    float CaptionOffsetBottom() const { return m_CaptionOffsetBottom; }
    void SetCaptionOffsetBottom(float Val);
    const widgets::StdFont& CaptionFont() const;
    // Always lays the caption out again, also for the font in use.
    void SetCaptionFont(const widgets::StdFont& Val);
    bool LineVisible() const { return m_LineVisible; }
    void SetLineVisible(bool Val);
    widgets::OleColor LineBackColor() const;
    void SetLineBackColor(widgets::OleColor Val);
    int32_t LineAppearance() const { return m_LineAppearance; }
    void SetLineAppearance(int32_t Val);
    float LineTop() const { return m_LineTop; }
    void SetLineTop(float Val);
    float LineHeight() const { return m_LineHeight; }
    void SetLineHeight(float Val);
    widgets::OleColor BackColor() const { return widgets::Control::BackColor(); }
    void SetBackColor(widgets::OleColor Val);
    float CaptionWidth() const { return m_CaptionWidth; }

    // The set-up of a separator newly placed by its host.
    void InitProperties();
    void WriteProperties(platform::PropertyBag& bag) const;

    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    std::shared_ptr<widgets::Label> Title() const { return Get<widgets::Label>("lblTitle"); }
    void Announce(const std::string& name);
    void PlaceCaptionLeft();
    void PlaceCaptionBottom();
    void PlaceLineTop();
    void PlaceLineHeight();
    void UpdateLineVisibility();
    void UpdateCaptionWidth();
    void UpdateCaptionHeight();
    void OnResize();
    void OnReadProperties();

    float m_CaptionWidth = 0;
    float m_CaptionOffsetLeft = 0;
    float m_CaptionOffsetBottom = 0;
    bool m_LineVisible = true;
    int32_t m_LineAppearance = ap3D;
    float m_LineTop = 0;
    float m_LineHeight = 0;
};

}  // namespace ui
