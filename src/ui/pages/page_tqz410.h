#pragma once
// tqz410: the start page. One full-page picture chosen once at set-up by the look in force
// ("\Resources\startscreen.gif" for the private look, "\Resources\startscreen2.gif" on the
// button face for the FDT look) and, printed on it, a caption with the component's version.
// No rows, no read/write bar, no colours or layout of its own.

#include <string>

#include "ui/pages/page_template.h"

namespace ui::pages {

class tqz410 final : public PageTemplate {
  public:
    tqz410();

    // The page keeps its design: a later look or size changes nothing.
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}

  protected:
    void InitControls() override;
    // The caption's text for the language, then the version, from the design-time text each
    // time, so that the caption never grows.
    void InitLanguageDependedControls(int32_t LanguageId) override;

  private:
    void ShowStartPicture();

    std::string m_BaseCaption;
};

}  // namespace ui::pages
