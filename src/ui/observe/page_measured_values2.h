#pragma once
// measured_values2: the live list of measured values (FDT function 41). 33 parameter rows in
// four groups (process values, counters, current outputs, diagnosis values) on 26 row
// places; the rows of one value's mass and volume variant share a place. Opening the page
// starts the reading: a first pass reads the fixed records with the selections that decide
// what else is read, every later pass the list built after the first pass
// (live_list_requests.h); each exchange starts from the completion of the one before, with
// no timer, until a completion fails, a restart is refused or the page closes.
//
// A completion is judged by its ExtraData and by the error bits of the records that exchange
// read. A failed completion or a refused restart shows its message and stops the reading
// (State Stopped); only closing and reopening the page reads again. A row shows no value until
// an exchange of this page has read its record without failure: the data set's value is no
// reading. A row a selection chooses (concentration, counter, current output) is shown only
// while its record is on the list the page reads: the data set's selections show none.

#include <string>
#include <vector>

#include "ui/observe/observe_page.h"

namespace ui::observe {

class measured_values2 final : public ObservePage {
  public:
    enum class ReadState { NotOpen, FirstPass, Cycling, Stopped };

    measured_values2();

    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) override;
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

    ReadState State() const { return m_State; }
    // The records of the running (or last) exchange, in list order.
    const std::vector<std::string>& ReadRecords() const { return m_Executed; }

  protected:
    void InitPage() override;
    bool ExitControls() override;
    // The parameter link shows a row by the data set; the page then shows the chosen rows by
    // its list (ShowListedRows).
    void UpdateParameterControl(const framework::DataElementPtr& pda) override;
    void UpdateAllControls() override;

  private:
    void ArrangeAlternativeRows();
    // The rows of the records a completed exchange read show their values, the others none
    // (no records: no row has a value read yet).
    void ShowReadRows(const std::vector<std::string>& records);
    // A row a selection chooses is shown exactly when its record is on the list the page reads
    // (the running or last exchange's); the rows of the fixed records stay as the parameter
    // link shows them.
    void ShowListedRows();
    void StartReadingValues();
    // Queues the records to read (the list replaces the last one queued).
    void QueueList(std::vector<std::string> records);
    // Starts the queued list; false (with message and trace) when it did not start.
    bool Execute(const char* member);
    void Halt();

    ReadState m_State = ReadState::NotOpen;
    bool m_bFirstPass = false;
    std::vector<std::string> m_Queued;
    std::vector<std::string> m_Executed;
};

}  // namespace ui::observe
