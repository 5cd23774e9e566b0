#pragma once
// The reference frame: a small FDT frame application that uses the DTM the way a plant
// engineer's frame does. It keeps a project, creates one DTM object per device instance,
// passes it the FDT documents, owns the HART channel of each instance, and receives the DTM's
// notifications through a FrameContainer per instance.
//
// Project: a folder holding "project.xml" (the frame's own list of instances, a property bag)
// and one property-bag file per instance, "<system tag>.bag.xml", which the DTM fills when the
// frame saves it and reads when the frame opens it again.
//
// Life of an instance, in the order the DTM relies on:
//   new:    create, IDtm_InitNew(device type), IDtm_Environment(system tag, container),
//           IDtm_SetLanguage, IDtm_Config(user information), IDtm_GetFunctions
//   stored: create, load of the property bag, then the same from IDtm_Environment on
//   connect: IDtm_SetCommunication(channel), IDtm_GetFunctions again (the list follows it)
//   close:  the instance's user interfaces (each released), then the communication
//           (IDtm_PrepareToReleaseCommunication, waiting for OnPreparedToReleaseCommunication,
//           IDtm_ReleaseCommunication), then the DTM (IDtm_PrepareToRelease, waiting for
//           OnPreparedToRelease). The user interfaces go first, so their exchanges end while the
//           channel is still there. A step refused ends the close: the instance stays open
//           with what the steps before took from it (a user interface that refused leaves the
//           channel and the DTM in place). A save the DTM asks for during its release that
//           fails keeps the instance open in the same way, with its values; the DTM does not
//           ask again, so the next close saves it first and keeps it open again if that fails.
//           Any other save that fails (the frame's own, one the DTM asks for after an import)
//           is owed in the same way.
// The device type given to a new instance is the first one the DTM's own information document
// lists. Transfers are asynchronous: the frame runs the event loop until the DTM reports their
// end. A save request of the DTM is answered by saving the instance, a print request by
// printing the documentation of its function call (Printed).
//
// Files: every file is written to a temporary file in the same folder, flushed and renamed over
// the old one (platform/atomic_file.h), so a failed save leaves the old file whole; a failure is
// reported, also that of the save the DTM asks for when the instance is released. A file of
// the project whose content changed on disk since the frame read or wrote it (another run on
// the same folder saved it) is not overwritten: that save fails as any other (file_stamp.h);
// a change of its metadata alone (access rights, links, a move away and back) is none. A new
// instance never replaces an existing file. The project file is outside input: its system
// tags are checked as new ones are, and it lists no more instances than it holds entries for.
// A damaged file is refused with its name and what is wrong (line, property).
//
// Parameters are changed as a person changes them on a page (parameter_edit.h) and shown by
// the rules of parameter_view.h.
//
// Single-threaded: everything runs on the event loop given at construction, which must be the
// current loop (the DTM posts its completions to EventLoop::Current()).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/simulated_device.h"
#include "dtm/page_interfaces.h"
#include "frame/file_stamp.h"
#include "frame/frame_container.h"
#include "frame/hart_channel.h"
#include "frame/parameter_view.h"
#include "hart/byte_pipe.h"
#include "hart/master.h"
#include "platform/atomic_file.h"
#include "platform/event_loop.h"
#include "platform/property_bag.h"

namespace dtm {
class DTMMain;
}

namespace frame {

class UserInterfaces;

struct FrameSettings {
    std::string ProjectName = "Project";
    std::string UserName = "engineer";
    // FDT role: observer, operator, maintenance or planningEngineer.
    std::string UserLevel = "planningEngineer";
    bool Administrator = false;
    bool OemService = false;
    int32_t LanguageId = 1033;  // the frame's language; the DTM may choose another it supports
    std::string OperationPhase = "engineering";
    // How long the frame waits for a notification of the DTM, in loop-clock milliseconds.
    int64_t TimeoutMs = 15 * 60 * 1000;
};

// One entry of the DTM's function list.
struct FunctionEntry {
    int32_t Id = 0;
    std::string Label;          // Function entries
    std::string ApplicationId;  // StandardFunction entries: the FDT application-id token
    bool Standard = false;
    bool Enabled = false;
};

// One variable of a documentation document.
struct DocumentRow {
    std::string NodeId;
    std::string Name;
    std::string Descriptor;
    std::string Display;
    std::string StatusFlag;
};

// One variable of a parameter document: its name and the text its value shows.
struct ParameterText {
    std::string Name;
    std::string Text;
};

// A variable of an imported document whose text differs from the instance's document after
// the import: the text offered and the one its row holds ("" when the instance's document lacks
// it), why its element holds no other value where the element says so ("" otherwise): a
// record's copy of a central unit names the central unit, a list code the present list lacks
// why the configuration does not offer it; and, beside an open run whose end would leave
// another value than the row shows (the instance's document carries that end), the end's text;
// where that document leaves the variable out while the row shows it (the end gives back a value
// its configuration holds no valid value for), what the element holds at the end, with why in
// parentheses, as a reason names it ("" otherwise).
struct DifferingValue {
    std::string Name;
    std::string Offered;
    std::string Held;
    std::string Reason;
    std::string AtEnd;
};

// A parameter the DTM's parameter document leaves out: the project holds no valid value for it
// (or for the unit or user-unit factor its number is encoded through), so no document carries
// it, as no write sends it. Refused where a download would refuse it; else a download leaves
// it out too (its record one the configuration does not use or no page shows), and Line names
// it as the download does (what it holds, why, and what frees it).
struct LeftOutParameter {
    std::string Name;
    std::string Label;
    bool Refused = true;
    std::string Line = "";
};

// What a parameter document brought into an instance: the DTM's answer, the elements whose
// text in the instance's parameter document the import changed, or that it brought into or
// out of that document (a value it freed), by name, and, when it
// answered False, the document's variables whose text differs from the instance's document
// afterwards (the values it did not take, or took otherwise), but for those no document sets
// (clsDataElement::IsNeverImported: the DTM's state, such as "CommStatus"). The DTM asks the frame
// to save the instance after an import: SaveFailure says why that save failed ("" when it was
// stored or none was asked for); the values stay in the instance and the save is owed to its close.
struct ParameterImport {
    bool Taken = false;
    std::vector<std::string> Changed;
    std::vector<DifferingValue> Differing;
    // Variables left out because a run of the instance holds their element as its own, whose
    // value differs from what the run's end would leave (each refused).
    std::vector<LeftOutParameter> HeldByRun;
    std::string SaveFailure;
};

// A document the frame printed: the function call of the DTM's print request and the
// documentation the DTM gave for it.
struct PrintedDocument {
    std::string FunctionCall;
    int32_t FunctionId = 0;
    std::string Xml;
};

// The simulated converter on a line of its own: the frame connects an instance to
// Line.MasterEnd(). With the wire delay on, blocks take their HART wire time on the loop clock
// (a ManualClock loop jumps over it).
struct SimulatedConverter {
    explicit SimulatedConverter(device::DeviceOptions options = {}, bool delayByWireTime = true,
                                platform::EventLoop& loop = platform::EventLoop::Current())
        : Line(loop), Device(Line.SlaveEnd(), std::move(options)) {
        Line.SetDelayByWireTime(delayByWireTime);
    }
    hart::BytePipe Line;
    device::SimulatedDevice Device;
};

// The FDT documents the frame passes (the frame's own text of them).
std::string DeviceTypeDocument(const std::string& dtmInformationXml);
std::string UserInformationDocument(const FrameSettings& settings);
std::string OperationPhaseDocument(const std::string& phase);
std::string FunctionCallDocument(int32_t functionId, const std::string& phase);

std::vector<FunctionEntry> ParseFunctionList(const std::string& functionsXml);
std::vector<DocumentRow> ParseDocumentation(const std::string& documentationXml);
// The variables of an FDT parameter document, in document order; none for text that is no
// XML. A variable without a display text has the text "".
std::vector<ParameterText> ParseParameterDocument(const std::string& parameterXml);
// The "functionId" of a function-call document; 0 when it has none or it is no number.
int32_t FunctionIdOfCall(const std::string& functionCallXml);
// Is the system tag one the frame takes for an instance (and its file name): 1 to 32 letters,
// digits, "-", "_" or ".", not beginning with "." (so no path separator, no "..", no root).
bool IsValidSystemTag(const std::string& systemTag);

class ReferenceFrame {
  public:
    static constexpr const char* kProjectFile = "project.xml";
    // An instance's file is its system tag and this.
    static constexpr const char* kInstanceFileSuffix = ".bag.xml";
    static constexpr const char* kDtmProgId = "kv83mt06_1_00.DTMMain";

    explicit ReferenceFrame(FrameSettings settings = {},
                            platform::EventLoop& loop = platform::EventLoop::Current());
    // Closes every open instance (their save requests are still answered).
    ~ReferenceFrame();
    // Called as a frame ends, before it closes its instances: a test checks there what every
    // instance still open holds. None in the program.
    static inline std::function<void(ReferenceFrame& frame)> OnEnd;
    ReferenceFrame(const ReferenceFrame&) = delete;
    ReferenceFrame& operator=(const ReferenceFrame&) = delete;

    const FrameSettings& Settings() const { return m_Settings; }
    FrameSettings& Settings() { return m_Settings; }
    platform::EventLoop& Loop() { return m_Loop; }
    // Why the last call that returned false failed.
    const std::string& LastError() const { return m_LastError; }
    // Progress lines of the frame (the DTM calls, notifications and waits); none when unset.
    std::function<void(const std::string& line)> OnLog;

    // --- Project ----------------------------------------------------------------------------
    // Creates the folder (when missing) and an empty project in it; false when the folder
    // already holds a project.
    bool NewProject(const std::filesystem::path& folder);
    // False when the folder holds no readable project, or one whose instance list is not
    // sound (a tag that is not valid or listed twice, a count beyond the entries).
    bool OpenProject(const std::filesystem::path& folder);
    const std::filesystem::path& ProjectFolder() const { return m_Folder; }
    // The instances of the project, in the order they were added.
    std::vector<std::string> InstanceTags() const;
    bool HasInstance(const std::string& systemTag) const;
    std::filesystem::path InstanceFile(const std::string& systemTag) const;

    // --- Instances ---------------------------------------------------------------------------
    // A new instance of the DTM's device type, added to the project and saved. A tag that is
    // not valid (IsValidSystemTag), that the project has, or whose file exists is refused.
    bool NewInstance(const std::string& systemTag);
    // Opens a stored instance of the project from its property bag.
    bool OpenInstance(const std::string& systemTag);
    bool IsOpen(const std::string& systemTag) const;
    std::vector<std::string> OpenInstances() const;
    // Has the DTM write its data set into the instance's property bag and stores the file.
    // When either fails the DTM takes the save back (DTMMain::SaveNotStored: its data set
    // shows as not saved) and the save is owed to the next close.
    bool SaveInstance(const std::string& systemTag);
    // The release sequence (see above). False when a step fails. A refusal (a user interface
    // that does not let itself be closed, a DTM that keeps its communication or refuses its
    // release) or a failed save of the data set (the one the DTM asked for during the release,
    // or at a later close the frame's own for it) leaves the instance open; otherwise the DTM
    // object is dropped.
    bool CloseInstance(const std::string& systemTag);
    // How a user interface of an instance ended the work it had under way when the frame had
    // to let it go all the same.
    struct EndedWork {
        std::string Name;  // the control's class name
        dtm::WorkEnd End = dtm::WorkEnd::None;
        // Asked afterwards what the converter may now hold that nobody chose.
        std::shared_ptr<dtm::IPrivateEndWork> Gui;
    };
    // Before the frame lets the instance's user interfaces go all the same (the program ends):
    // every one that refuses its release while it works (dtm::IPrivateEndWork: the device
    // methods, those a navigation hosts included) is asked to end that work as its user would,
    // again whenever it has gone back to work, and the loop runs until each has ended it, what
    // that owes the converter answered included; false when the frame's time-out passed first.
    // One entry per such user interface; they stay open.
    bool EndWork(const std::string& systemTag, std::vector<EndedWork>& ended);
    // How many saves of instances reached their files so far (SaveInstance, also the saves the
    // DTM asks for).
    uint64_t StoredSaves() const { return m_StoredSaves; }
    // Makes the given step of every following file write fail (tests; nullopt: none).
    void InjectWriteFailure(std::optional<platform::WriteStep> step) { m_WriteFailure = step; }

    // The frame's hosted user interfaces (UserInterfaces registers itself for its life); the
    // close of an instance closes the instance's user interfaces through it first.
    void SetUserInterfaces(UserInterfaces* userInterfaces) { m_UserInterfaces = userInterfaces; }
    UserInterfaces* HostedUserInterfaces() const { return m_UserInterfaces; }

    // --- Communication ------------------------------------------------------------------------
    // Hands the instance a HART channel on the master end of a line (the pipe must outlive the
    // instance's connection). The DTM connects when it first needs the device.
    bool Connect(const std::string& systemTag, hart::BytePipe::End& masterEnd,
                 hart::MasterOptions options = {});
    // Takes the channel away again (the DTM ends its connection first).
    bool Disconnect(const std::string& systemTag);
    bool IsConnected(const std::string& systemTag) const;

    // --- Online transfers (the loop runs until the DTM reports the end) -----------------------
    bool Upload(const std::string& systemTag);
    // The DTM reads the device's order code first and may ask the user whether a misfit is
    // accepted (through the host's message box).
    bool Download(const std::string& systemTag);

    // --- Parameters -----------------------------------------------------------------------
    // The parameters whose path or label contains filter (any letter case); every one for an
    // empty filter. Records, their headers and device commands are left out.
    std::vector<ParameterRow> Parameters(const std::string& systemTag,
                                         const std::string& filter = {}) const;
    std::optional<ParameterRow> Parameter(const std::string& systemTag,
                                          const std::string& path) const;
    std::optional<ParameterDetail> Detail(const std::string& systemTag,
                                          const std::string& path) const;
    // Types value into a parameter row bound to the parameter with that path (any letter
    // case), as described in parameter_edit.h. False, with the reason in LastError, when the
    // path is unknown or the input is refused; the value is then unchanged.
    bool SetParameter(const std::string& systemTag, const std::string& path,
                      const std::string& value);
    // The DTM's FDT parameter document.
    std::string ParameterDocument(const std::string& systemTag);
    // The parameters that document leaves out, in container order.
    std::vector<LeftOutParameter> ParametersLeftOut(const std::string& systemTag);
    // Hands the DTM an FDT parameter document (IDtmParameter_SetParameters). nullopt, with the
    // reason in LastError, when the instance is not open.
    std::optional<ParameterImport> ImportParameterDocument(const std::string& systemTag,
                                                           const std::string& parameterXml);

    // --- Functions and documents --------------------------------------------------------------
    // The function list as the DTM gives it now (read again on every call: it follows the
    // connection).
    std::vector<FunctionEntry> Functions(const std::string& systemTag);
    std::string FunctionsXml(const std::string& systemTag);
    std::string Documentation(const std::string& systemTag, int32_t functionId);
    std::string Information(const std::string& systemTag);
    // The documents printed for the instance's print requests, oldest first. A print request
    // of the DTM is answered by asking it for the documentation of the function call it sent
    // (IDtmDocumentation), inside the request, while the marks of a "print current" still
    // stand; the answer is whether a document came back.
    const std::vector<PrintedDocument>& Printed(const std::string& systemTag) const;

    // --- Access for tests and tools ---------------------------------------------------------
    std::shared_ptr<FrameContainer> Container(const std::string& systemTag) const;
    std::shared_ptr<dtm::DTMMain> Dtm(const std::string& systemTag) const;
    std::shared_ptr<HartChannel> Channel(const std::string& systemTag) const;

  private:
    struct Instance;

    Instance* Find(const std::string& systemTag) const;
    Instance* Require(const std::string& systemTag);
    const Instance* Require(const std::string& systemTag) const;
    bool Fail(std::string text);
    void Log(const std::string& line);
    bool Wait(const std::function<bool()>& done, const std::string& what);
    std::unique_ptr<Instance> CreateInstance(const std::string& systemTag);
    bool PassEnvironment(Instance& instance);
    bool ReadFunctions(Instance& instance);
    // The DTM ends its communication and lets go of the channel. False when it refuses; the
    // channel is then kept only when keepRefused is set.
    bool ReleaseChannel(Instance& instance, bool keepRefused);
    // Closes every open instance before another project is taken; false (LastError says why)
    // when one stays open.
    bool CloseAllInstances();
    bool WriteProject();
    // Writes a file of the project; refused when the file was changed on disk since this
    // frame read or wrote it (file_stamp.h).
    bool WriteFile(const std::filesystem::path& path, const std::string& text);
    bool SaveRequested(const std::string& systemTag);
    bool PrintRequested(const std::string& systemTag, const std::string& functionCall);
    bool ValidTag(const std::string& systemTag);

    FrameSettings m_Settings;
    platform::EventLoop& m_Loop;
    std::filesystem::path m_Folder;
    std::vector<std::string> m_Tags;  // the project's instances
    std::map<std::string, std::unique_ptr<Instance>> m_Open;
    // The stamp of each project file as this frame last read or wrote it (nullopt: it was
    // missing); a file without an entry is written without a check.
    std::map<std::filesystem::path, std::optional<FileStamp>> m_Stamps;
    std::string m_LastError;
    std::optional<platform::WriteStep> m_WriteFailure;
    uint64_t m_StoredSaves = 0;
    UserInterfaces* m_UserInterfaces = nullptr;
};

}  // namespace frame
