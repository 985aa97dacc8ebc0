/*
 * Answers a print dialog without drawing one: the choice comes from an external zenity or kdialog
 * process or from a queue of scripted answers. DoModal records the request, gets an answer, checks
 * it against the printer list and opens the printer to read its device mode. Name and device mode
 * are stored only on success, and the getters and CreatePrinterDC work from those two. The free
 * functions at the end reach the same queue as DoModal.
 */
#include <platform/CWnd.h>
#include <platform/PrintDialog.h>
#include <platform/TextCodec.h>

#include "ChildProcess.h"
#include "FileChooser.h"
#include "ScriptedAnswers.h"

#include <algorithm>
#include <memory>

namespace {

using platform::PrintDialogAnswer;
using platform::PrintDialogRequest;

constexpr const char* kTitle = "Drucker einrichten";
constexpr const char* kColumn = "Drucker";
constexpr const char* kDriver = "kulisse";

platform::detail::ScriptedAnswers<PrintDialogAnswer, PrintDialogRequest>& dialogScript()
{
    // Built on first use, so a push from another file's static initialiser finds it constructed.
    static platform::detail::ScriptedAnswers<PrintDialogAnswer, PrintDialogRequest> script;
    return script;
}

const char* portOf(const std::string& printer)
{
    return printer == platform::kPdfPrinter ? "FILE" : "CUPS";
}

// The external chooser's pick: a line naming one of the printers.
std::optional<PrintDialogAnswer> askExternalChooser(const PrintDialogRequest& request)
{
    using namespace platform::detail;
    const std::optional<ChooserProgram> chooser = findChooser();
    if (!chooser)
        return std::nullopt;
    std::vector<std::string> args;
    if (chooser->kind == Chooser::Zenity) {
        args = {"zenity", "--list", std::string("--title=") + kTitle, std::string("--column=") + kColumn};
        for (const std::string& printer : request.printers)
            args.push_back(platform::cp1252ToUtf8(printer));
    } else {
        // kdialog's --menu takes pairs of tag and label, so each name goes in twice; zenity takes
        // one value per row.
        args = {"kdialog", "--title", kTitle, "--menu", kColumn};
        for (const std::string& printer : request.printers) {
            args.push_back(platform::cp1252ToUtf8(printer));  // the tag kdialog prints
            args.push_back(platform::cp1252ToUtf8(printer));
        }
    }
    std::string output;
    if (!runProgram(chooser->path, std::move(args), output))
        return std::nullopt;
    // With its line end left on, the pick would match no entry of the printer list.
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    return PrintDialogAnswer{platform::utf8ToCp1252(output), true};
}

} // namespace

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : m_flags(flags | (printSetupOnly ? PD_PRINTSETUP : 0)), m_owner(parent ? parent->GetSafeHwnd() : nullptr)
{
}

CPrintDialog::~CPrintDialog() = default;

intptr_t CPrintDialog::DoModal()
{
    PrintDialogRequest request;
    request.flags = m_flags;
    request.printers = platform::printerNames();
    // Recorded before asking, so lastPrintDialogRequest() also reflects a cancelled run.
    dialogScript().record(request);
    // A cancelled second run must not leave the first run's printer to the getters.
    m_printer.clear();
    m_devMode.reset();
    const auto answer = platform::detail::externalChooserWanted() ? askExternalChooser(request) : dialogScript().take();
    // An empty pick, or a name not in the list just offered, ends as a cancel too.
    if (!answer || !answer->confirmed
        || std::find(request.printers.begin(), request.printers.end(), answer->printer) == request.printers.end())
        return IDCANCEL;
    HANDLE printer = nullptr;
    std::string name = answer->printer;
    if (!OpenPrinterA(name.data(), &printer, nullptr))
        return IDCANCEL;
    auto devMode = std::make_unique<DEVMODEA>();
    const bool described = DocumentPropertiesA(m_owner, printer, name.data(), devMode.get(), nullptr, DM_OUT_BUFFER) == IDOK;
    ClosePrinter(printer);
    if (!described)
        return IDCANCEL;
    // Set together and only here, so a non-empty name implies a device mode.
    m_printer = name;
    m_devMode = std::move(devMode);
    return IDOK;
}

CString CPrintDialog::GetDeviceName() const
{
    return CString(m_printer.c_str());
}

CString CPrintDialog::GetDriverName() const
{
    return CString(m_printer.empty() ? "" : kDriver);
}

CString CPrintDialog::GetPortName() const
{
    return CString(m_printer.empty() ? "" : portOf(m_printer));
}

DEVMODEA* CPrintDialog::GetDevMode() const
{
    return m_devMode.get();
}

// Null until DoModal has returned IDOK. The dialog keeps no copy of the handle, so the caller
// deletes it.
HDC CPrintDialog::CreatePrinterDC()
{
    if (m_printer.empty())
        return nullptr;
    return CreateDCA(kDriver, m_printer.c_str(), portOf(m_printer), m_devMode.get());
}

namespace platform {

void pushPrintDialogAnswer(PrintDialogAnswer answer)
{
    dialogScript().push(std::move(answer));
}

void clearPrintDialogAnswers()
{
    dialogScript().clear();
}

PrintDialogRequest lastPrintDialogRequest()
{
    return dialogScript().lastRequest();
}

} // namespace platform
