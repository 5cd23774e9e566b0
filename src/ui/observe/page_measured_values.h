#pragma once
// measured_values: the trend recorder (FDT function 40). Two measured values of the
// converter, each chosen in a list ("GRAF_SELECTION_1" for curve 0, "GRAF_SELECTION_2" for
// curve 1, codes 1 to 8), are plotted as two curves in the chart Trend1 and shown with their
// latest value and unit; with the box chkAddValuesToFile ticked every sample also goes to the
// CSV log (trend_csv_log.h).
//
// Start builds the request list (one read per record of the selected codes, in ascending
// code order, each record once) and executes it; each completion plots one sample and starts
// the same list again, until Stop, a failed completion, a refused restart or the page's
// release. A completion is judged by its ExtraData and by the error bits of the records that
// exchange read. A run that ends by a failure shows that it has stopped (caption Start, the
// log controls enabled again), as Stop does. A selection outside 1 to 8 shows nothing for its
// curve; when neither selection names a code from 1 to 8, Start reads nothing: it shows the
// message "measured_values_no_selection" and the page stays stopped. A selection changed
// during a run shows nothing for its curve (no point, empty value and log fields) until an
// exchange of the run has read the new code's record: the restart after each sample reads the
// records the selections name then.
//
// The log is written only to the file the user chose with "..." in this page's life (a path
// that came with the data set must be confirmed through the dialog first) and only to a
// regular file; a log that cannot be written is traced and told to the user once per run,
// and the run goes on.

#include <array>
#include <string>
#include <vector>

#include "framework/i_private_data_element.h"
#include "ui/observe/ctl_trend.h"
#include "ui/observe/observe_page.h"
#include "ui/observe/trend_csv_log.h"

namespace ui::observe {

class measured_values final : public ObservePage {
  public:
    measured_values();

    // --- IPrivateProcess --------------------------------------------------------------------
    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) override;

    // --- IPrivateGUIStyleGuide ----------------------------------------------------------------
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

    bool Running() const { return m_Running; }
    std::shared_ptr<ctlTrend> Trend() const;
    // The records the running (or last) exchange reads, in list order.
    std::vector<std::string> ReadRecords() const;
    // The file the user chose with the dialog in this page's life ("" before).
    const std::string& ChosenCsvFile() const { return m_ChosenCsvFile; }

  protected:
    void InitPage() override;
    void InitLanguageDependedControls(int32_t LanguageId) override;

  private:
    void cmdStartStop_Click();
    void Start();
    void Stop();
    // Ends a run: list emptied, connection closed, Stopped with the Start caption and the log
    // controls enabled.
    void EndRun();
    void cmdDeleteTrend_Click();
    void UpdateCurveVisibility();
    void ArrangeTrend();
    // Adds one read per record of the selected codes to the list, in ascending code order.
    void AddSelectedRecords();
    // Whether the exchange that last completed (or runs now) reads the record of the code.
    bool WasRead(int code) const;
    // Before a restart: a selection changed during the run gets its record read from the next
    // exchange on, and a record no selection names any more is no longer read.
    void FollowSelections();
    void UpdateTrend();
    void ShowCurveValue(const char* selection, int curve);
    void AutoScaleCurve(const char* selection, int curve);
    void ShowStartStopCaption();
    void chkAddValuesToFile_Click();
    void cmdSelectFile_Click();
    void WriteCsvHeader();
    void AppendCsvLine();
    // Whether the log may be written now; reports a refusal once per run.
    bool CsvLogWanted(std::string& path);
    void CsvFailed(const std::string& path, const std::string& reason);
    // Shows why a file whose folder does not exist or is no folder is refused, as the file
    // dialog and the log both say it; false (nothing shown) when the folder is there.
    bool ShowFolderMissing(const std::string& file);
    // A message box with the text of the key in section "keys" (fallback without entry), its
    // "%1" replaced by argument.
    void ShowKeyMessage(const std::string& key, const std::string& fallback,
                        const std::string& argument = "");
    double Now() const;

    bool m_Running = false;
    bool m_FirstSample = false;
    std::array<double, 2> m_Max{0, 0};
    std::array<double, 2> m_Min{0, 0};
    std::vector<framework::DataElementPtr> m_ReadRecords;
    std::string m_ChosenCsvFile;
    TrendCsvLog m_CsvLog;  // the file of the run
    bool m_CsvFailureShown = false;
};

}  // namespace ui::observe
