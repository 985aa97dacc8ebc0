// MFC's print dialog, in the set-up mode the engine uses: the user picks a
// printer (platform/Printing.h: the CUPS destinations and the PDF printer).
// After IDOK, GetDeviceName and friends name the printer and
// CreatePrinterDC makes a printer DC for it.
//
// Which chooser answers follows CFileDialog (platform/FileDialog.h): with
// the SDL back-end, or when a test asks for it (useExternalFileChooser),
// the external chooser (`zenity --list`, else `kdialog --menu`, run with an
// argument vector) lists the printers; none installed, a non-zero exit or
// an answer naming no printer is cancel. Otherwise (headless) the dialog
// answers from scripted answers (pushPrintDialogAnswer), cancel with none
// queued. Use it on one thread.
#pragma once

#include <platform/CObject.h>
#include <platform/CString.h>
#include <platform/MessageBox.h>
#include <platform/Printing.h>

#include <memory>
#include <string>
#include <vector>

class CWnd;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

class CPrintDialog : public CObject {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS
                                        | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* parent = nullptr);
    ~CPrintDialog() override;
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // IDOK or IDCANCEL.
    virtual intptr_t DoModal();

    // The chosen printer ("" before a confirmed DoModal): its name, the
    // driver "kulisse" and the port "CUPS" or "FILE".
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    // The printer's settings after IDOK, else null; owned by the dialog.
    DEVMODEA* GetDevMode() const;
    // A printer DC for the chosen printer that the caller deletes with
    // DeleteDC; null before IDOK.
    HDC CreatePrinterDC();

    DWORD flags() const { return m_flags; }

private:
    DWORD m_flags;
    HWND m_owner;
    std::string m_printer;
    std::unique_ptr<DEVMODEA> m_devMode;
};

namespace platform {

// One scripted run of the dialog: the printer the user picks and whether
// the user confirmed.
struct PrintDialogAnswer {
    std::string printer;
    bool confirmed = true;
};
void pushPrintDialogAnswer(PrintDialogAnswer answer);
void clearPrintDialogAnswers();

// What the last DoModal asked the chooser for.
struct PrintDialogRequest {
    DWORD flags = 0;
    std::vector<std::string> printers;
};
PrintDialogRequest lastPrintDialogRequest();

} // namespace platform
