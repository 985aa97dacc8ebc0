#include <platform/Dialog.h>
#include <platform/MessageQueue.h>

#include "DialogPicture.h"
#include "WindowBackend.h"

#include <map>
#include <mutex>

namespace {

struct ResourceTable {
    std::mutex lock;
    std::map<UINT, platform::DialogResource> resources;
};

ResourceTable& resourceTable()
{
    static ResourceTable table;
    return table;
}

} // namespace

namespace platform {

void registerDialogResource(UINT id, DialogResource resource)
{
    ResourceTable& table = resourceTable();
    std::lock_guard guard(table.lock);
    table.resources[id] = std::move(resource);
}

bool findDialogResource(UINT id, DialogResource* resource)
{
    ResourceTable& table = resourceTable();
    std::lock_guard guard(table.lock);
    auto found = table.resources.find(id);
    if (found == table.resources.end())
        return false;
    if (resource)
        *resource = found->second;
    return true;
}

} // namespace platform

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

intptr_t CDialog::DoModal()
{
    platform::DialogResource resource;
    platform::detail::DialogPicture picture;
    if (!platform::findDialogResource(m_templateId, &resource) ||
        !platform::detail::loadDialogPicture(resource, picture))
        return -1;
    LPCSTR windowClass = AfxRegisterWndClass(0);
    HWND owner = m_parent ? m_parent->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, windowClass, "", WS_POPUP, 0, 0, picture.width, picture.height, owner, nullptr))
        return -1;
    platform::detail::windowBackend().windowPicture(m_hWnd, picture);
    m_picture = std::make_unique<CWnd>();
    if (!m_picture->CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, picture.width, picture.height,
                             m_hWnd, nullptr))
        m_picture.reset();

    m_ended = false;
    m_result = 0;
    OnInitDialog();
    while (!m_ended) {
        MSG msg;
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit belongs to the loop outside the dialog.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    m_picture.reset();
    DestroyWindow();
    return m_result;
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_hWnd)
        PostMessage(WM_NULL);  // wakes the modal loop
}

CWnd* CDialog::GetNextDlgTabItem(CWnd*, BOOL) const
{
    return m_picture.get();
}
