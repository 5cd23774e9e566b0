#pragma once
// ctlVmButton: a push button 21 pixels high in two colour styles with a flat disabled look,
// used by the wizard step bar. A two-state check box drawn as a push button (the face) lies
// over a filled rectangle (the panel) and a transparent label carrying the same caption; the
// face is visible exactly while the button is enabled, so a disabled button shows the flat
// panel with its grey-toned caption.
//
// VmColorStyle 0 takes the system colours, any other value the blue style; setting it chooses
// the colour set, paints the normal look and announces "VmColorStyle" to the host. Caption
// sets the face and the panel label and announces "Caption". A property announcement is the
// event "PropertyChanged" (name) of the button. A completed press of the face raises Click
// once; the face never stays down. The host's property bag keeps "VmColorStyle" (default 0)
// and "Caption" (default "Command").
//
// Enabled and Caption here stand for the button's own properties and hide the control
// model's accessors of the same name (a user control has no caption of its own).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/property_bag.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"

namespace ui {

class ctlVmButton : public widgets::UserControl {
  public:
    struct ColorSet {
        widgets::OleColor FaceNormal;
        widgets::OleColor FacePressed;
        widgets::OleColor CaptionNormal;
        widgets::OleColor CaptionPressed;
        widgets::OleColor PanelFill;
        widgets::OleColor PanelBorder;  // also the panel label's colour
    };
    // The colour set of a style.
    static ColorSet ColorSetOf(int16_t style);

    ctlVmButton();

    int16_t VmColorStyle() const { return m_VmColorStyle; }
    void SetVmColorStyle(int16_t Val);
    bool Enabled() const;
    void SetEnabled(bool value);
    std::string Caption() const;
    void SetCaption(const std::string& value);

    // Writes the two properties, each left out when it equals its default.
    void WriteProperties(platform::PropertyBag& bag) const;

    std::shared_ptr<widgets::CheckBox> Face() const { return Get<widgets::CheckBox>("Check1"); }
    std::shared_ptr<widgets::Shape> Panel() const { return Get<widgets::Shape>("Shape1"); }
    std::shared_ptr<widgets::Label> PanelLabel() const { return Get<widgets::Label>("Label1"); }

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    void SelectColorSet();
    void PaintNormal();
    void PaintPressed();
    void ArrangeParts();
    void OnReadProperties();
    void OnFaceClick();
    void AnnounceChange(const std::string& name);

    int16_t m_VmColorStyle = 0;
    int m_PixelX;  // the screen's twips per pixel when the button was created
    int m_PixelY;
    bool m_HasColors = false;
    ColorSet m_Colors{};
};

}  // namespace ui
