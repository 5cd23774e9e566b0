#pragma once
// The DTM's message boxes on the console of the command-line program. A box is printed with
// its title and text; the answer comes from the queue (answers given on the command line),
// else from the user when the program runs at a terminal, else it is the default button.
// Texts are printed as the frame prints every text: padding stripped, no control characters.

#include <deque>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "platform/host_services.h"

namespace demo {

// "OK", "Cancel", "Yes", ...
const char* AnswerName(int answer);

class ConsoleHost : public platform::ConsoleHost {
  public:
    ConsoleHost(std::ostream& out, std::istream& in) : m_Out(out), m_In(in) {}

    std::deque<int> Answers;
    bool Interactive = false;
    // Answers of the next open-file and save-file dialogs (given on the command line);
    // without one the dialog is cancelled, a save dialog saying so.
    std::deque<std::string> OpenFileNames;
    std::deque<std::string> SaveFileNames;
    // The check every file name passes before it answers a dialog: "" takes the name, else the
    // refusal, with which the dialog is cancelled and which Refused keeps.
    std::function<std::string(const std::string& file)> RefuseFile;
    std::string Refused;
    // Boxes shown so far that only tell of a failure (an OK button with a critical or a
    // warning icon).
    int FailureBoxes = 0;
    // Boxes shown so far.
    int Boxes = 0;
    // Questions (Yes/No boxes) shown so far that were answered No or Cancel.
    int DeclinedQuestions = 0;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> GetOpenFileName(const std::string& title, const std::string& filter,
                                               const std::string& initialFile) override;
    std::optional<std::string> GetSaveFileName(const std::string& title, const std::string& filter,
                                               const std::string& initialFile) override;

  private:
    int Ask(int buttons);
    // The next name of the queue as the answer of a dialog, checked; nullopt: cancelled.
    std::optional<std::string> Answer(std::deque<std::string>& names, const char* dialog);

    std::ostream& m_Out;
    std::istream& m_In;
};

}  // namespace demo
