// MFC's dialog, built from a dialog resource the host registers by id. The
// platform has no resource files: a resource is a picture (32-bit pixels of
// a size, or a BMP file) shown as the dialog's one tab-stop control, which
// fills the dialog. DoModal runs the dialog until EndDialog.
#pragma once

#include <platform/CWnd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDialog : public CWnd {
public:
    CDialog(UINT templateId, CWnd* parent);
    ~CDialog() override;

    // Creates the dialog (hidden), calls OnInitDialog, runs the messages
    // until EndDialog and answers its result; -1 when there is no resource
    // with the id or the window cannot be made.
    virtual intptr_t DoModal();
    virtual BOOL OnInitDialog() { return TRUE; }
    void EndDialog(int result);
    // The control after `control` in tab order (the first for null), or null.
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;

    UINT getTemplateId() const { return m_templateId; }

private:
    UINT m_templateId;
    CWnd* m_parent;
    std::unique_ptr<CWnd> m_picture;
    bool m_ended = false;
    int m_result = 0;
};

namespace platform {

struct DialogResource {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width × height, 0xAARRGGBB; or
    std::string bmpFile;          // a BMP file in Windows form
};

// Registers or replaces the resource with this id.
void registerDialogResource(UINT id, DialogResource resource);
bool findDialogResource(UINT id, DialogResource* resource);

} // namespace platform
