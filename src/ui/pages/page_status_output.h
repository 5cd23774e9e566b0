#pragma once
// status_output_a to status_output_d: the status output of one terminal. Its mode, whether its
// signal is inverted and, when the mode refers to another terminal, the setting for the kind of
// output fitted there (one row per kind that terminal can carry: off, current, frequency or
// pulse, status). The four pages share one layout on the diagram variant of the template; they
// differ in their rows (tags, indexes, design labels and places), their size and the highlighted
// block of the orientation diagram.
//
// Which row of another terminal shows is decided by the device rules alone (the status-output
// source rules keep at most one of them valid); the page only lays all of them, once at the end
// of its set-up, on the line of its reference row, so the one shown stands in one place.

#include <cstdint>
#include <span>

#include "ui/pages/page_template.h"

namespace ui::pages {

// One parameter row of a status output page.
struct StatusOutputRow {
    int Index;          // in the control array ctlParameter
    const char* Tag;    // record name, "/", member name
    const char* Label;  // design-time label (the element's label replaces it)
    int Top;            // design place in twips
};

// What distinguishes one status output page from the others.
struct StatusOutputLayout {
    const char* Name;
    int Width;  // design width of the user control
    int32_t HighlightedBlock;
    // The rows in form order: those before the help pane and those after it.
    std::span<const StatusOutputRow> RowsBeforeHelp;
    std::span<const StatusOutputRow> RowsAfterHelp;
    // The row whose line the rows of other terminals share, and those rows (by index) in the
    // order they are moved there.
    int ReferenceIndex;
    std::span<const int> AlternativeIndexes;
};

class StatusOutputPage : public BarPage {
  public:
    const StatusOutputLayout& Layout() const { return m_Layout; }

  protected:
    explicit StatusOutputPage(const StatusOutputLayout& layout);

    void ConfigureOrientationArea() override;
    // Every row of another terminal to the reference row's Top.
    void ArrangeAlternativeRows() override;

  private:
    const char* TagOf(int Index) const;

    const StatusOutputLayout& m_Layout;
};

class status_output_a final : public StatusOutputPage {
  public:
    status_output_a();
};

class status_output_b final : public StatusOutputPage {
  public:
    status_output_b();
};

class status_output_c final : public StatusOutputPage {
  public:
    status_output_c();
};

class status_output_d final : public StatusOutputPage {
  public:
    status_output_d();
};

}  // namespace ui::pages
