#pragma once
// One run of the command-line program: the reference frame with one instance of the DTM, the
// simulated converter it connects to and the event loop both run on (a manual clock, so the
// HART wire time costs no real time). Each operation is one command of the program.
//
// Output: results on out, errors on err (one line each, "error: ..."), documents printed as XML
// on their own stream (out unless given). A step a command takes on its own (opening the
// instance before a show, connecting before an upload) is noted on err.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console_host.h"
#include "frame/frame_app.h"
#include "frame/user_interfaces.h"
#include "platform/event_loop.h"

namespace ui {
class FrameControl;
}

namespace demo {

struct SessionOptions {
    std::string Project;
    std::string Tag = "FT-101";
    std::string OrderCode;
    bool Concentration = false;  // the simulated converter measures concentration
    int Interface = 1;           // its communication interface (communication selection 1..6)
    int DeviceType = 65;
    std::vector<std::string> Answers;  // "yes" or "no"
    bool Verbose = false;
};

class Session {
  public:
    // documents: where a document printed with --xml goes (null: out). A command-line run that
    // prints one gives standard output here and standard error as out, so that the document
    // stands alone.
    Session(SessionOptions options, std::ostream& out, std::ostream& err, std::istream& in,
            std::ostream* documents = nullptr);
    // Releases the instance (while the converter still answers) and the host.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ConsoleHost& Host() { return *m_Host; }
    frame::ReferenceFrame& Frame() { return *m_Frame; }
    // Null until the first command needs the converter.
    frame::SimulatedConverter* Converter() { return m_Converter.get(); }
    platform::EventLoop& Loop() { return m_Loop; }
    // The device method the terminal session keeps open ("" none).
    std::string MethodId;
    // The function of each user interface opened by function id (open-ui, nav), by invoke id.
    std::map<std::string, int32_t> OpenFunctions;
    // Makes the user interface the one used last (opened, or for the navigation its node
    // selected): the user makes it current.
    void Focus(const std::string& invokeId);
    // The open user interfaces in the order the user used them, the one used last first. One
    // opened as a step of another command (the navigation a print opens) and not used since
    // comes after those the user used. A user interface leaves the order as it closes.
    std::vector<std::string> InOrderOfUse() const;
    // Opens the user interface of a function of the instance and keeps it open, known by its
    // function (open-ui makes it current again, close-ui FUNCTION closes it); its invoke id, or ""
    // when it cannot be opened (Interfaces().LastError() says why). It joins the order of use
    // behind those used; Focus makes it current.
    std::string OpenFunction(int32_t functionId);
    // The method found current last (the session finds the current user interface after every
    // command and for every command that works on it), or null: it stays noted until the user
    // makes a user interface current (Focus), closes that method, or closes the instance with
    // every user interface. A method that was started and no longer is counts as closed.
    void NoteCurrentMethod(const std::shared_ptr<ui::FrameControl>& method);
    // The name of the noted method once it has closed without the user closing it (on its own,
    // or closed by the session or the navigation because the tree dropped its node): no user
    // interface is current then. "" otherwise.
    std::string ClosedOnItsOwn() const;
    const std::string& Tag() const { return m_Options.Tag; }
    std::ostream& Out() { return m_Out; }
    std::ostream& Err() { return m_Err; }
    std::ostream& Documents() { return m_Documents; }

    // Reports an error; always false.
    bool Error(const std::string& text);
    // A file name the user gives for writing (a command's FILE or --svg, a dialog's answer):
    // true when it may be written, else reported (it names a file of the project,
    // frame/project_file_guard.h).
    bool CheckWrittenFile(const std::string& file);

    // --- Commands ------------------------------------------------------------------------
    bool New();
    bool Open();
    bool Connect();
    bool Upload();
    bool Download(bool acceptMisfit);
    bool Show(const std::string& filter, int64_t limit);
    bool ShowDetail(const std::string& path);
    bool Set(const std::string& path, const std::string& value);
    bool Save();
    bool List();
    bool Functions(bool xml);
    bool Doc(int32_t functionId, int64_t limit, bool xml);
    // A documentation document as doc shows it: a heading line and one line per variable (at
    // most limit, 0 all), or the XML text itself.
    void ShowDocument(const std::string& heading, const std::string& document, int64_t limit,
                      bool xml);
    // Time passes on the converter's clock (the loop's).
    bool Wait(int64_t ms);
    // Opens the user interface of a function, prints its controls, writes its picture as SVG
    // when svgFile is given, and closes it again.
    bool ShowUserInterface(int32_t functionId, const std::string& svgFile);
    bool Close();
    // The program's end after a close that left the instance open: the user interfaces are
    // dropped (each asked once more to let go), then the frame closes the instance, saving
    // what its data set needs, and the outcome is reported as an error line: released with
    // its data set saved or needing no save, or still open with what it holds beyond its last
    // save lost. The session cannot host user interfaces afterwards.
    void EndWithInstanceOpen();
    // The program ends: before the instance is closed, the work of its user interfaces ends as
    // their user would end it (a device method at work as its Cancel does, one on its last step
    // as Finish does), what that owes the converter answered (ReferenceFrame::EndWork).
    void EndWork();
    // After the close, as the program's last lines: a note for each method that ended as
    // Finish does, an error line for each that ended as its Cancel does or left the converter
    // holding what nobody chose (named); false when there was an error line.
    bool ReportEndedWork();
    // Closes a hosted user interface and forgets it; false (reported) when it refuses. byUser:
    // the user asked for the close (close-ui, close-method, nav close); false for a close the
    // session makes on its own, after which the commands on the current user interface name
    // the method it closed.
    bool CloseUserInterface(const std::string& invokeId, bool byUser = true);

    // --- Navigation (commands_nav.cpp) -------------------------------------------------
    // The invoke id of the navigation container the session keeps open; "" while none is.
    std::string NavigationId;

    // The rows of the given paths, as show prints them (the scripted session).
    void ShowPaths(const std::vector<std::string>& paths);
    std::string DeviceTypeText();
    // The simulated converter, made on first use.
    frame::SimulatedConverter& EnsureConverter();
    // The frame's hosted user interfaces and the steps before opening one (commands that keep
    // a user interface open between commands).
    frame::UserInterfaces& Interfaces() { return *m_UserInterfaces; }
    // Opens the project and instance unless open; noted on err (a step of another command).
    bool EnsureOpen();
    bool EnsureConnected();
    // Why the DTM holds no connection when its user cancelled the last one (the converter is of
    // another device type and the question was not answered No); "" otherwise. The next
    // command that connects asks again.
    std::string ConnectionCancelled();

  private:
    bool Check(bool ok);
    // An upload or download failed: the frame's line, with why the connection went when the
    // user cancelled it.
    bool TransferFailed();
    bool EnsureProject();
    void PrintRow(const frame::ParameterRow& row);
    std::string Measure(uint64_t blocksBefore, int64_t msBefore, double wallBefore) const;
    uint64_t Blocks() const;
    // Runs the loop while the DTM's connection is being made or validated (the automatic
    // connection starts as the DTM gets the channel); false when it did not end connected.
    bool AwaitConnection();
    // The note on err when a run first connects: each run starts a fresh simulated converter
    // with factory values, which an upload or a page read brings into the project.
    void NoteFreshConverter();

    // Forgets the noted method when it closed since wasOpen was taken (a close of the user's).
    void ForgetMethodClosedByUser(bool wasOpen);
    bool NotedMethodOpen() const;

    std::vector<frame::ReferenceFrame::EndedWork> m_EndedWork;  // by EndWork
    std::vector<std::string> m_Used;  // invoke ids, the one used last at the back
    std::weak_ptr<ui::FrameControl> m_CurrentMethod;
    std::string m_CurrentMethodName;  // "" while no method is noted
    SessionOptions m_Options;
    std::ostream& m_Out;
    std::ostream& m_Err;
    std::ostream& m_Documents;
    platform::EventLoop m_Loop;
    platform::EventLoop::ScopedCurrent m_Current{m_Loop};
    std::shared_ptr<ConsoleHost> m_Host;
    std::unique_ptr<frame::SimulatedConverter> m_Converter;
    std::unique_ptr<frame::ReferenceFrame> m_Frame;
    std::unique_ptr<frame::UserInterfaces> m_UserInterfaces;  // lives inside the frame's life
};

// "90", "90s", "1.5 min", "250ms", "2h": milliseconds, or -1 when the text is no duration.
int64_t ParseDuration(const std::string& text);

}  // namespace demo
