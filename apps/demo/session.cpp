/*
 * Runs the commands of a console session on one DTM instance, named by Tag(), in a reference frame
 * that talks to a simulated converter. A command first brings about what it needs (project, open
 * instance, channel), then calls the frame and turns a failure into an error line and a false
 * result. Results go to m_Out, errors and notes on implied steps to m_Err, and XML to m_Documents.
 * Frame and converter share m_Loop, whose manual clock gives simulated time. The session also
 * keeps the open user interfaces in order of use and remembers the device method last noted, so
 * that it can tell when that method closed by itself.
 */
#include "session.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "dtm/main/dtm_main.h"
#include "frame/project_file_guard.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "platform/clock.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "ui/frame/frame_control.h"

namespace demo {

namespace fs = std::filesystem;

namespace {

// Only the difference of two calls means something, because a steady clock has no fixed starting
// date. Measure() uses it for the real time a transfer took.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The three dots count towards the width: a text of 50 characters cut to 46 keeps 43 of them. The
// width must be at least 3, since the subtraction is unsigned.
std::string Cut(const std::string& text, size_t width) {
    return text.size() <= width ? text : text.substr(0, width - 3) + "...";
}

// The longest a connection may take to be made and validated (time on the converter's clock).
constexpr int64_t kConnectLimitMs = 60000;

// Null when the frame has no DTM for the tag or the DTM has no context, so callers test the result
// before asking for a state.
std::shared_ptr<framework::CommunicationManager> CommunicationOf(frame::ReferenceFrame& frame,
                                                                 const std::string& tag) {
    const auto dtm = frame.Dtm(tag);
    const auto context = dtm ? dtm->DTMContext() : nullptr;
    return context ? context->CommunicationManager() : nullptr;
}

// How many of count rows are shown for a limit (0: all).
size_t Shown(size_t count, int64_t limit) {
    // The negative case is sorted out before the cast, which would turn it into a huge count. For
    // 100 rows a limit of 20 gives 20, and limits of 0, -1 or 500 give 100.
    return limit <= 0 ? count : std::min(count, static_cast<size_t>(limit));
}

}  // namespace

// Splits the text into a leading number and a unit and gives whole milliseconds, or -1 for what it
// can't read. Case and outer blanks don't matter, and a number alone means seconds: "1.5 min" is
// 1.5 * 60000 = 90000, "2" is 2000. Zero is a valid duration, so callers must test for a negative
// result.
int64_t ParseDuration(const std::string& text) {
    const std::string t = platform::LCase(platform::Trim(text));
    size_t end = 0;
    while (end < t.size() && ((t[end] >= '0' && t[end] <= '9') || t[end] == '.')) ++end;
    double number = 0;
    // A text with a sign or a letter in front leaves end at 0 and is refused here, so no negative
    // duration gets through. The scan also accepts several dots; whether such digits form a number
    // is left to TryParseNumber.
    if (end == 0 || !platform::TryParseNumber(t.substr(0, end), number)) return -1;
    const std::string unit = platform::Trim(t.substr(end));
    double factor = 0;
    if (unit.empty() || unit == "s" || unit == "sec") {
        factor = 1000;
    } else if (unit == "ms") {
        factor = 1;
    } else if (unit == "m" || unit == "min") {
        factor = 60000;
    } else if (unit == "h") {
        factor = 3600000;
    } else {
        return -1;
    }
    const double ms = number * factor;
    // At most a week: a longer wait is a typing error, not a plan.
    if (!std::isfinite(ms) || ms > 7 * 24 * 3600000.0) return -1;
    // Rounds to the nearest millisecond, so "0.4 ms" becomes 0. The limit above, 604800000 ms,
    // keeps the value well within the integer's range; "168h" just reaches it and is accepted.
    return static_cast<int64_t>(std::llround(ms));
}

// Builds from the bottom up: the host with its prepared answers is registered before the frame
// exists, and the user interfaces come last because they work on the frame. Without a separate
// stream, documents go to the normal output.
Session::Session(SessionOptions options, std::ostream& out, std::ostream& err, std::istream& in,
                 std::ostream* documents)
    : m_Options(std::move(options)),
      m_Out(out),
      m_Err(err),
      m_Documents(documents ? *documents : out),
      m_Loop(std::make_shared<platform::ManualClock>()),
      m_Host(std::make_shared<ConsoleHost>(out, in)) {
    for (const std::string& a : m_Options.Answers) {
        // Whatever is not "yes", in upper or lower case, is queued as No, including a misspelt
        // answer.
        m_Host->Answers.push_back(platform::LCase(a) == "yes" ? platform::vbYes : platform::vbNo);
    }
    // This callback and OnLog below hold the session's address, so the session must stay where it
    // is for as long as host and frame may call them.
    m_Host->RefuseFile = [this](const std::string& file) {
        return frame::ProjectFileRefusal(m_Options.Project, file);
    };
    platform::SetHost(m_Host);
    frame::FrameSettings settings;
    settings.ProjectName = fs::path(m_Options.Project).filename().string();
    m_Frame = std::make_unique<frame::ReferenceFrame>(settings, m_Loop);
    m_Frame->OnLog = [this](const std::string& line) {
        if (m_Options.Verbose) m_Err << "    " << line << "\n";
    };
    m_UserInterfaces = std::make_unique<frame::UserInterfaces>(*m_Frame);
}

// Takes things down in the reverse order of their dependence: the user interfaces refer to the
// frame, and the frame still needs the converter. The host is unregistered last, so it can be
// reached while the others are being released.
Session::~Session() {
    m_UserInterfaces.reset();
    m_Frame.reset();  // releases the instance while the converter still answers
    m_Converter.reset();
    platform::SetHost(nullptr);
}

// Moves the id to the end of m_Used, the place of the most recently used one; erasing it first
// keeps it from being listed twice. The noted method is dropped, so a caller that focuses a method
// has to note it afterwards.
void Session::Focus(const std::string& invokeId) {
    std::erase(m_Used, invokeId);
    m_Used.push_back(invokeId);
    NoteCurrentMethod(nullptr);
}

// Walks m_Used backwards, so the latest used comes first. Ids whose user interface has closed
// meanwhile are skipped here but stay in m_Used.
std::vector<std::string> Session::InOrderOfUse() const {
    std::vector<std::string> open;
    for (auto it = m_Used.rbegin(); it != m_Used.rend(); ++it) {
        if (m_UserInterfaces && m_UserInterfaces->IsOpen(*it)) open.push_back(*it);
    }
    return open;
}

// Returns an empty id on failure and records nothing then; the reason stays in the LastError() of
// m_UserInterfaces.
std::string Session::OpenFunction(int32_t functionId) {
    const std::string id = m_UserInterfaces->Open(Tag(), functionId);
    if (id.empty()) return id;
    OpenFunctions[id] = functionId;
    // Opening alone does not count as use, so the new id goes to the least recent end. With a and
    // b in m_Used, opening c gives c, a, b, which InOrderOfUse() lists as b, a, c; only Focus()
    // brings c to the front of that list.
    m_Used.insert(m_Used.begin(), id);
    return id;
}

// Keeps a weak reference together with a copy of the name. The reference doesn't keep the method
// alive, and the name remains for ClosedOnItsOwn() once the object is gone. Null clears both.
void Session::NoteCurrentMethod(const std::shared_ptr<ui::FrameControl>& method) {
    // A method whose start failed (a page showing its design) was never open.
    const bool started = method && !method->InvokeId().empty();
    m_CurrentMethod = started ? method : nullptr;
    m_CurrentMethodName = started ? method->TypeName() : "";
}

// A method counts as closed when its object is gone or when it still exists but has lost its
// invoke id.
bool Session::NotedMethodOpen() const {
    const auto method = m_CurrentMethod.lock();
    return method && !method->InvokeId().empty();
}

// Gives the name of a noted method that is no longer open, otherwise an empty text. It goes on
// giving that name until NoteCurrentMethod() is called, for the closes made by the user remove the
// name themselves.
std::string Session::ClosedOnItsOwn() const {
    return m_CurrentMethodName.empty() || NotedMethodOpen() ? "" : m_CurrentMethodName;
}

// wasOpen must be read before the close. A method that was open then and isn't now was closed by
// the user and is forgotten; one that was already closed before keeps its name, so that it can
// still be reported.
void Session::ForgetMethodClosedByUser(bool wasOpen) {
    if (wasOpen && !NotedMethodOpen()) NoteCurrentMethod(nullptr);
}

// The result is false in each case, which lets a command report and fail in one statement: return
// Error(...).
bool Session::Error(const std::string& text) {
    m_Err << "error: " << text << "\n";
    return false;
}

// Applies the same rule as the host's RefuseFile callback, so files named in a command and files
// chosen through the host are judged alike. An empty refusal means the file may be written.
bool Session::CheckWrittenFile(const std::string& file) {
    const std::string refusal = frame::ProjectFileRefusal(m_Options.Project, file);
    return refusal.empty() ? true : Error(refusal);
}

// Reads LastError() only on failure and right after the frame call passed as the argument. Another
// frame call in between could replace the text.
bool Session::Check(bool ok) {
    return ok ? true : Error(m_Frame->LastError());
}

// --- Project and instance ----------------------------------------------------------------------

bool Session::EnsureProject() {
    // A project folder that is set stands for an open project, so repeated calls do nothing.
    if (!m_Frame->ProjectFolder().empty()) return true;
    return Check(m_Frame->OpenProject(m_Options.Project));
}

// Creates the project only if none is open and the folder has no project file; an existing project
// is opened and the new instance added to it.
bool Session::New() {
    const fs::path folder = m_Options.Project;
    if (m_Frame->ProjectFolder().empty()) {
        std::error_code ec;
        // The overload with an error code is used so that an unreadable path doesn't throw out of
        // the command.
        if (!fs::exists(folder / frame::ReferenceFrame::kProjectFile, ec)) {
            if (!Check(m_Frame->NewProject(folder))) return false;
            m_Out << fmt::format("  project {} created\n", folder.string());
        } else if (!Check(m_Frame->OpenProject(folder))) {
            return false;
        }
    }
    if (!Check(m_Frame->NewInstance(Tag()))) return false;
    m_Out << fmt::format("  instance {} created: {}\n", Tag(), DeviceTypeText());
    return true;
}

bool Session::Open() {
    if (m_Frame->IsOpen(Tag())) {
        m_Out << fmt::format("  instance {} is open\n", Tag());
        return true;
    }
    if (!EnsureProject() || !Check(m_Frame->OpenInstance(Tag()))) return false;
    m_Out << fmt::format("  instance {} opened from {}\n", Tag(),
                         m_Frame->InstanceFile(Tag()).string());
    return true;
}

// Does the work of Open() for commands that merely need the instance. Its note goes to m_Err, so
// the output of the command itself stays free of it.
bool Session::EnsureOpen() {
    if (m_Frame->IsOpen(Tag())) return true;
    if (!EnsureProject() || !Check(m_Frame->OpenInstance(Tag()))) return false;
    m_Err << fmt::format("  (instance {} opened from {})\n", Tag(),
                         m_Frame->InstanceFile(Tag()).string());
    return true;
}

// Needs only the project, so instances are listed without being opened. One that is not open is
// "stored" or "file missing", depending on whether its file is found.
bool Session::List() {
    if (!EnsureProject()) return false;
    const auto tags = m_Frame->InstanceTags();
    m_Out << fmt::format("  project {}: {} instance{}\n", m_Frame->ProjectFolder().string(),
                         tags.size(), tags.size() == 1 ? "" : "s");
    for (const std::string& tag : tags) {
        std::error_code ec;
        const fs::path file = m_Frame->InstanceFile(tag);
        const char* state = m_Frame->IsOpen(tag)   ? "open"
                            : fs::exists(file, ec) ? "stored"
                                                   : "file missing";
        m_Out << fmt::format("  {:<32} {:<13} {}\n", tag, state, file.filename().string());
    }
    return true;
}

bool Session::Save() {
    if (!EnsureOpen() || !Check(m_Frame->SaveInstance(Tag()))) return false;
    m_Out << fmt::format("  saved to {}\n", m_Frame->InstanceFile(Tag()).string());
    return true;
}

// Closing an instance that isn't open counts as success. Afterwards the session's lists are
// matched to what the frame really did, because a failed close can leave the instance open with or
// without its user interfaces.
bool Session::Close() {
    if (!m_Frame->IsOpen(Tag())) return true;
    // Has to be read before CloseInstance(), which may close the method; afterwards it could not
    // be told who closed it.
    const bool methodOpen = NotedMethodOpen();
    const bool ok = Check(m_Frame->CloseInstance(Tag()));
    // The user's close closed what it closed: with none left open, also a method that had
    // closed on its own before is no longer named.
    if (m_UserInterfaces->OpenIds().empty()) {
        NoteCurrentMethod(nullptr);
    } else {
        ForgetMethodClosedByUser(methodOpen);
    }
    if (m_Frame->IsOpen(Tag())) {
        // A refused close keeps the instance and its user interfaces; one whose save failed
        // keeps the instance, but its user interfaces were closed before the save.
        std::erase_if(OpenFunctions,
                      [&](const auto& open) { return !m_UserInterfaces->IsOpen(open.first); });
        std::erase_if(m_Used, [&](const auto& id) { return !m_UserInterfaces->IsOpen(id); });
        // The two public ids may name a user interface that is gone; cleared, they no longer lead
        // a later command to it.
        for (std::string* id : {&NavigationId, &MethodId}) {
            if (!id->empty() && !m_UserInterfaces->IsOpen(*id)) id->clear();
        }
        return false;
    }
    // The frame closed the user interfaces with the instance.
    OpenFunctions.clear();
    NavigationId.clear();
    MethodId.clear();
    m_Used.clear();
    m_Err << fmt::format("  (instance {} released)\n", Tag());
    // This can still be false here: the frame reported an error although the instance is no longer
    // open. The session's state is cleared in that case too.
    return ok;
}

// The last resort at the end of the program: drops the user interfaces without closing them one by
// one, then closes the instance. It reports an error whichever way that goes. m_UserInterfaces is
// null afterwards, so commands that use it must not follow.
void Session::EndWithInstanceOpen() {
    // The count before the close shows later whether the close saved something: if it goes from 3
    // to 4, the message names the file, and if it stays at 3, no save was needed.
    const uint64_t saves = m_Frame->StoredSaves();
    m_UserInterfaces.reset();
    OpenFunctions.clear();
    NavigationId.clear();
    MethodId.clear();
    m_Used.clear();
    NoteCurrentMethod(nullptr);
    // Openness is tested again after a failed close, since a close may report failure and still
    // release the instance. Only an instance that remains open loses its unsaved data.
    if (m_Frame->IsOpen(Tag()) && !m_Frame->CloseInstance(Tag()) && m_Frame->IsOpen(Tag())) {
        Error(
            fmt::format("the program ends with {} open ({}); what it holds beyond its last "
                        "save is lost",
                        Tag(), m_Frame->LastError()));
        return;
    }
    Error(fmt::format(
        "the program ends: {} was released all the same, its user interfaces dropped; {}", Tag(),
        m_Frame->StoredSaves() > saves
            ? "its data set is saved to " + m_Frame->InstanceFile(Tag()).string()
            : std::string("its data set needed no save")));
}

// Ends the running device methods and keeps the outcome in m_EndedWork for ReportEndedWork(),
// which has to be called afterwards. Clearing first keeps results of an earlier call out of the
// report.
void Session::EndWork() {
    m_EndedWork.clear();
    if (!m_Frame->IsOpen(Tag())) return;
    if (!m_Frame->EndWork(Tag(), m_EndedWork)) Error(m_Frame->LastError());
}

// Writes the notes on finished methods first and the errors after them. A cancelled method makes
// the result false, and so does one that ended otherwise but left values on the device. The list
// is emptied at the end, so a second call reports nothing and succeeds.
bool Session::ReportEndedWork() {
    bool ok = true;
    for (const auto& work : m_EndedWork) {
        if (work.End == dtm::WorkEnd::Finished) {
            m_Err << fmt::format("  (the program ends: device method {} ended as Finish does)\n",
                                 work.Name);
        }
    }
    for (const auto& work : m_EndedWork) {
        const std::string left = work.Gui->IPrivateEndWork_LeftOnDevice();
        const std::string held =
            left.empty() ? "" : "; the converter may now hold what nobody chose: " + left;
        if (work.End == dtm::WorkEnd::Cancelled) {
            ok = Error(fmt::format(
                "the program ends in the middle of device method {}: it ended as its Cancel "
                "does{}",
                work.Name, held));
        } else if (!left.empty()) {
            ok = Error(fmt::format("the program ends: device method {}{}", work.Name, held));
        }
    }
    m_EndedWork.clear();
    return ok;
}

// If the close fails, the session's records stay as they are, because the user interface may still
// be open. With byUser false the noted method keeps its name, and ClosedOnItsOwn() can report it.
bool Session::CloseUserInterface(const std::string& invokeId, bool byUser) {
    const bool methodOpen = NotedMethodOpen();
    if (!m_UserInterfaces->Close(invokeId)) return Error(m_UserInterfaces->LastError());
    if (byUser) ForgetMethodClosedByUser(methodOpen);
    OpenFunctions.erase(invokeId);
    if (NavigationId == invokeId) NavigationId.clear();
    if (MethodId == invokeId) MethodId.clear();
    std::erase(m_Used, invokeId);
    return true;
}

// --- Converter and transfers ---------------------------------------------------------------------

frame::SimulatedConverter& Session::EnsureConverter() {
    // Made at the first need and then kept until the session ends, so values written to the
    // converter outlast a closed instance or a new channel. It runs on m_Loop like the frame,
    // which keeps both on the same clock.
    if (!m_Converter) {
        device::DeviceOptions device;
        device.DeviceType = static_cast<uint8_t>(m_Options.DeviceType);
        device.OrderCode = m_Options.OrderCode;
        device.Concentration = m_Options.Concentration;
        device.CommunicationSelect = static_cast<uint8_t>(m_Options.Interface);
        m_Converter = std::make_unique<frame::SimulatedConverter>(device, true, m_Loop);
    }
    return *m_Converter;
}

// An empty text means that the connection was not refused or that there is no communication
// manager to ask. Connect() relies on this to decide whether an existing channel can be used.
std::string Session::ConnectionCancelled() {
    const auto cm = CommunicationOf(*m_Frame, Tag());
    if (!cm || !cm->DeviceRefused()) return "";
    return "the connection was cancelled (the converter is of another device type than the DTM; "
           "only No to its question keeps the connection)";
}

// Adds the cancelled connection as the cause when there is one, since the frame's own error alone
// would not show it. The result is always false.
bool Session::TransferFailed() {
    const std::string cancelled = ConnectionCancelled();
    return Error(cancelled.empty() ? m_Frame->LastError()
                                   : m_Frame->LastError() + ": " + cancelled);
}

// Ends in one of three ways: the existing channel is kept, a new channel is given and the DTM
// stays disconnected, or the DTM starts connecting by itself and the command waits for the
// outcome.
bool Session::Connect() {
    if (!EnsureOpen()) return false;
    // After the user cancelled the connection the channel is given again: the DTM connects and
    // asks again.
    if (m_Frame->Channel(Tag()) && ConnectionCancelled().empty()) {
        m_Out << "  connected to the simulated converter\n";
        return true;
    }
    // Must be read before EnsureConverter(), after which m_Converter is always set.
    const bool fresh = !m_Converter;
    frame::SimulatedConverter& converter = EnsureConverter();
    if (!Check(m_Frame->Connect(Tag(), converter.Line.MasterEnd()))) return false;
    const auto& o = converter.Device.Options();
    m_Out << fmt::format(
        "  channel to the simulated converter (tag {}, manufacturer {}, device type {}, order "
        "code {}, polling address {})\n",
        frame::CleanDisplayText(converter.Device.Tag()), o.ManufacturerId, o.DeviceType,
        converter.Device.OrderCode(), o.PollingAddress);
    if (fresh) NoteFreshConverter();
    const auto cm = CommunicationOf(*m_Frame, Tag());
    // Still disconnected right after the channel was given means that no automatic connection has
    // started, so there is nothing to wait for and the channel alone is the success.
    if (!cm || cm->ConnectionState() == framework::csDisconnected) return true;
    // The DTM connects on its own (AutoConnect): the command ends with that connection.
    if (!AwaitConnection()) {
        const std::string cancelled = ConnectionCancelled();
        return Error(cancelled.empty() ? "the automatic connection to the converter failed"
                                       : cancelled);
    }
    m_Out << "  connected to the converter (automatic connection)\n";
    return true;
}

// Runs the loop until the connection attempt has come to an end or the limit is reached. The
// result comes from IsConnected() and not from the wait, so a timeout and a refusal both give
// false.
bool Session::AwaitConnection() {
    const auto cm = CommunicationOf(*m_Frame, Tag());
    if (!cm) return false;
    const auto settled = [&cm] {
        const int32_t state = cm->ConnectionState();
        // csConnected is not the end of the attempt: the loop also waits for the state to move on
        // from there.
        return state != framework::csConnecting && state != framework::csConnected;
    };
    m_Loop.RunUntil(settled, kConnectLimitMs);
    return cm->IsConnected();
}

// Unlike Connect(), this takes an existing channel as it is, even after a cancelled connection.
// True means that a channel exists, not that the DTM is connected; a transfer that then fails
// explains itself through TransferFailed().
bool Session::EnsureConnected() {
    if (!EnsureOpen()) return false;
    if (m_Frame->Channel(Tag())) return true;
    const bool fresh = !m_Converter;
    frame::SimulatedConverter& converter = EnsureConverter();
    if (!Check(m_Frame->Connect(Tag(), converter.Line.MasterEnd()))) return false;
    // An automatic connection under way settles before the command goes on.
    AwaitConnection();
    m_Err << "  (connected to the simulated converter)\n";
    if (fresh) NoteFreshConverter();
    return true;
}

void Session::NoteFreshConverter() {
    m_Err << fmt::format(
        "  (the simulated converter is a fresh one of this run, with factory values and order "
        "code {}: an upload or a page read brings its values into the project)\n",
        m_Converter->Device.OrderCode());
}

// Counts what the master side, the DTM, has sent, and is 0 before there is a converter. The count
// runs on over the whole session, so callers work with differences.
uint64_t Session::Blocks() const {
    return m_Converter ? m_Converter->Line.SentFrom(hart::PipeSide::Master).Blocks : 0;
}

// Takes readings made before the transfer and reports the change. With 10 blocks and 1000 ms
// before, and 52 blocks and 13500 ms now, it says 42 requests and 12.5 s on the line; the last
// figure is real time, usually quite different from the simulated one.
std::string Session::Measure(uint64_t blocksBefore, int64_t msBefore, double wallBefore) const {
    return fmt::format("{} HART requests, {:.1f} s on the line, {:.2f} s here",
                       Blocks() - blocksBefore,
                       static_cast<double>(m_Loop.clock().NowMs() - msBefore) / 1000.0,
                       WallSeconds() - wallBefore);
}

bool Session::Upload() {
    if (!EnsureConnected()) return false;
    // The readings are taken after EnsureConnected(), so the requests and the time of connecting
    // are not counted as part of the upload.
    const uint64_t blocks = Blocks();
    const int64_t ms = m_Loop.clock().NowMs();
    const double wall = WallSeconds();
    const bool ok = m_Frame->Upload(Tag());
    if (!ok) return TransferFailed();
    m_Out << fmt::format("  upload finished: {}\n", Measure(blocks, ms, wall));
    return true;
}

bool Session::Download(bool acceptMisfit) {
    if (!EnsureConnected()) return false;
    const size_t queued = m_Host->Answers.size();
    // The extra Yes goes behind the answers already queued, so it does not take the place of one
    // the user gave.
    if (acceptMisfit) m_Host->Answers.push_back(platform::vbYes);
    const uint64_t blocks = Blocks();
    const int64_t ms = m_Loop.clock().NowMs();
    const double wall = WallSeconds();
    const bool ok = m_Frame->Download(Tag());
    // An answer given for a question that did not come is not left for later boxes.
    while (m_Host->Answers.size() > queued) m_Host->Answers.pop_back();
    if (!ok) return TransferFailed();
    m_Out << fmt::format("  download finished: {}\n", Measure(blocks, ms, wall));
    return true;
}

// Moves the simulated clock forward; the work that falls due in that time is done by the loop.
bool Session::Wait(int64_t ms) {
    m_Loop.AdvanceTime(ms);
    m_Out << fmt::format("  waited {:.3f} s; the converter's clock is at {:.3f} s\n",
                         static_cast<double>(ms) / 1000.0,
                         static_cast<double>(m_Loop.clock().NowMs()) / 1000.0);
    return true;
}

// --- Parameters ------------------------------------------------------------------------------

void Session::PrintRow(const frame::ParameterRow& r) {
    const std::string value = r.Value + (r.Unit.empty() ? "" : " " + r.Unit);
    m_Out << fmt::format("  {:<46} {:<22} {}{}\n",
                         Cut(r.Label.empty() ? "(no label)" : r.Label, 46), value, r.State,
                         r.ReadOnly ? ", read-only" : "");
    m_Out << fmt::format("      {}\n", r.Path);
}

// A filter that matches nothing is an answer and not an error, so the command succeeds.
bool Session::Show(const std::string& filter, int64_t limit) {
    if (!EnsureOpen()) return false;
    const auto rows = m_Frame->Parameters(Tag(), filter);
    if (rows.empty()) {
        m_Out << fmt::format("  no parameter matches '{}'\n", filter);
        return true;
    }
    const size_t shown = Shown(rows.size(), limit);
    for (size_t i = 0; i < shown; ++i) PrintRow(rows[i]);
    // Tells the reader that the list is incomplete: with 120 rows and a limit of 50 it says 70
    // more.
    if (shown < rows.size()) {
        m_Out << fmt::format("  ... {} more (--limit 0 shows all)\n", rows.size() - shown);
    }
    return true;
}

bool Session::ShowDetail(const std::string& path) {
    if (!EnsureOpen()) return false;
    const auto detail = m_Frame->Detail(Tag(), path);
    if (!detail) return Error("no parameter " + path);
    const frame::ParameterRow& r = detail->Row;
    const auto line = [&](const char* name, const std::string& text) {
        m_Out << fmt::format("  {:<22} {}\n", name, text);
    };
    line("path", r.Path);
    line("label", r.Label.empty() ? "(no label)" : r.Label);
    line("value", r.Value + (r.Unit.empty() ? "" : " " + r.Unit));
    line("unit", r.Unit.empty() ? "(none)" : r.Unit);
    line("state", r.State + (r.ReadOnly ? ", read-only" : ""));
    if (!r.CommandError.empty()) line("device error", r.CommandError);
    std::string type = detail->Type;
    if (detail->MaxLength > 0) type += fmt::format(", at most {} characters", detail->MaxLength);
    line("type", type);
    if (!detail->Ranges.empty()) {
        // For a string the ranges restrict the codes of its characters and not its value, hence
        // the other heading.
        line(detail->Type == "String" ? "character codes" : "range",
             platform::Join(detail->Ranges, " or ") + (r.Unit.empty() ? "" : " " + r.Unit));
    }
    if (!detail->Choices.empty()) {
        std::vector<std::string> choices;
        for (const auto& [key, text] : detail->Choices) {
            choices.push_back(fmt::format("{} = {}", key, text));
        }
        line("choices", platform::Join(choices, ", "));
    }
    line("default", detail->Default.empty()
                        ? "(none)"
                        : detail->Default + (r.Unit.empty() ? "" : " " + r.Unit));
    // Without a known device value no comparison is printed, as a plain "no" would suggest that
    // both sides agree.
    if (detail->DeviceValue) {
        line("device value", *detail->DeviceValue + (r.Unit.empty() ? "" : " " + r.Unit));
        line("differs from device", detail->DiffersFromDevice ? "yes" : "no");
    } else {
        line("device value",
             "unknown (not read or written in this session, or changed on the converter since)");
    }
    line("not yet downloaded", frame::DownloadStateText(r));
    if (detail->RequiredUserLevel > 0) {
        line("user level", fmt::format("{} or higher", detail->RequiredUserLevel));
    }
    return true;
}

bool Session::Set(const std::string& path, const std::string& value) {
    if (!EnsureOpen() || !Check(m_Frame->SetParameter(Tag(), path, value))) return false;
    // Reads the parameter back, so the line shows the value as the instance now holds it, which
    // may be written differently from the text entered.
    const auto row = m_Frame->Parameter(Tag(), path);
    m_Out << fmt::format("  set {} = {}{}\n", row->Label.empty() ? row->Path : row->Label,
                         row->Value, row->Unit.empty() ? "" : " " + row->Unit);
    return true;
}

// Paths the frame does not find are passed over without a message.
void Session::ShowPaths(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        if (const auto row = m_Frame->Parameter(Tag(), path)) PrintRow(*row);
    }
}

// --- Functions and documents ---------------------------------------------------------------------

bool Session::Functions(bool xml) {
    if (!EnsureOpen()) return false;
    if (xml) {
        // XML goes to the document stream and is flushed at once, so it is complete there before
        // further output follows.
        m_Documents << m_Frame->FunctionsXml(Tag()) << "\n" << std::flush;
        return true;
    }
    for (const auto& f : m_Frame->Functions(Tag())) {
        // Standard functions are shown by their application id in brackets, the others by their
        // label.
        m_Out << fmt::format("  {:>5}  {:<34} {}\n", f.Id,
                             f.Standard ? "[" + f.ApplicationId + "]" : f.Label,
                             f.Enabled ? "enabled" : "disabled");
    }
    return true;
}

// Opens the user interface just for this command. Its id is entered neither in OpenFunctions nor
// in m_Used, so the functions the user has open and their order stay untouched.
bool Session::ShowUserInterface(int32_t functionId, const std::string& svgFile) {
    if (!EnsureOpen()) return false;
    const std::string id = m_UserInterfaces->Open(Tag(), functionId);
    if (id.empty()) return Error(m_UserInterfaces->LastError());
    m_Out << fmt::format("  user interface of function {} (invoke id {})\n", functionId, id);
    m_Out << m_UserInterfaces->DumpText(id);
    bool ok = true;
    if (!svgFile.empty()) {
        if (m_UserInterfaces->WriteSvg(id, svgFile)) {
            m_Out << fmt::format("  picture written to {}\n", svgFile);
        } else {
            // A failed picture is noted in ok and does not end the command, because the user
            // interface must still be closed below.
            ok = Error(m_UserInterfaces->LastError());
        }
    }
    if (!m_UserInterfaces->Close(id)) ok = Error(m_UserInterfaces->LastError());
    return ok;
}

bool Session::Doc(int32_t functionId, int64_t limit, bool xml) {
    if (!EnsureOpen()) return false;
    const auto functions = m_Frame->Functions(Tag());
    // Checked beforehand so that an unknown number gets a message pointing to the list of
    // functions.
    const bool offered =
        std::any_of(functions.begin(), functions.end(),
                    [&](const frame::FunctionEntry& f) { return f.Id == functionId; });
    if (!offered) {
        return Error(fmt::format("the DTM offers no function {} (the command functions lists them)",
                                 functionId));
    }
    const std::string document = m_Frame->Documentation(Tag(), functionId);
    if (document.empty()) return Check(false);
    ShowDocument(fmt::format("documentation of function {}", functionId), document, limit, xml);
    return true;
}

// As XML the document is passed on whole and the limit has no effect; otherwise it is parsed and
// shown as a table of at most limit rows.
void Session::ShowDocument(const std::string& heading, const std::string& document, int64_t limit,
                           bool xml) {
    if (xml) {
        m_Documents << document << "\n" << std::flush;
        return;
    }
    const auto rows = frame::ParseDocumentation(document);
    const size_t shown = Shown(rows.size(), limit);
    m_Out << fmt::format("  {}: {} variables\n", heading, rows.size());
    for (size_t i = 0; i < shown; ++i) {
        const auto& r = rows[i];
        const std::string text = fmt::format("  {:<7} {:<46} {:<18} {}", r.NodeId, Cut(r.Name, 46),
                                             frame::CleanDisplayText(r.Display), r.StatusFlag);
        // An empty status flag leaves the padding of the column before it at the end of the line;
        // trimming removes it.
        m_Out << platform::RTrim(text) << "\n";
    }
    if (shown < rows.size()) {
        m_Out << fmt::format("  ... {} more (--limit 0 shows all)\n", rows.size() - shown);
    }
}

// Describes the first device type in the DTM's information and returns from within the loop, so
// further ones are not looked at. Missing ids appear as "?", and a document that is empty or can't
// be parsed gives "device type unknown".
std::string Session::DeviceTypeText() {
    const std::string type = frame::DeviceTypeDocument(m_Frame->Information(Tag()));
    auto doc = platform::XmlDocument::Create();
    if (type.empty() || !doc->LoadXml(type)) return "device type unknown";
    for (const auto& node : doc->DocumentElement().ChildNodes()) {
        std::string name;
        for (const auto& child : node.ChildNodes()) {
            if (child.BaseName() == "VersionInformation") {
                name = child.GetAttribute("name").value_or("");
            }
        }
        return fmt::format("\"{}\" (manufacturer {}, device type {})", name,
                           node.GetAttribute("manufacturerId").value_or("?"),
                           node.GetAttribute("deviceTypeId").value_or("?"));
    }
    return "device type unknown";
}

}  // namespace demo
