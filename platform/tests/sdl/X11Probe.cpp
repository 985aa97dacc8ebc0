// Does to an X11 window what the SDL back-end's test cannot do through
// xdotool:
//   kulisse_x11_probe close <window id>      asks it to close as a window
//                                            manager does (WM_DELETE_WINDOW)
//   kulisse_x11_probe pixel <window id> x y  prints the colour at (x, y) as RRGGBB
//   kulisse_x11_probe capture <window id>    prints the window's width and
//                                            height, then every pixel of it
//                                            as RRGGBB, row by row
//   kulisse_x11_probe find <title>           prints the id of a viewable
//                                            top-level window whose UTF-8
//                                            title (_NET_WM_NAME) is <title>
//   kulisse_x11_probe take-clipboard         takes the CLIPBOARD selection
//                                            as another program does, then
//                                            exits (leaving it without owner)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Runs one command on one X11 window, or on the clipboard, and exits. The arguments are checked
// completely before the display is opened, then a single function does the work and its result
// becomes the exit code. Answers go to standard output for the calling test to read: 0 means done,
// 1 that the display or the command failed, 2 that the arguments were wrong.
bool parseNumber(const char* text, unsigned long& value)
{
    char* end = nullptr;
    // Base 0 takes decimal and 0x notation, so a window id may be given as 26 or 0x1a.
    value = std::strtoul(text, &end, 0);
    // Refuses text without any digits, where end stays at the start, and text with a rest, such as
    // 12z.
    return end != text && *end == '\0';
}

int closeWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as the longs in data.l, whatever the size of a long is.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whichever
    // events it has selected.
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0 ? 0 : 1;
}

int printPixel(Display* display, Window window, int x, int y)
{
    // The point must lie inside the window. Otherwise the server answers with an error, and Xlib's
    // default handler ends the program.
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 1;
    // The mask drops what lies above the 24 colour bits: 0xFF20A040 is printed as 20A040.
    std::printf("%06lX\n", XGetPixel(image, 0, 0) & 0xFFFFFFul);
    XDestroyImage(image);
    return 0;
}

int capture(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return 1;
    // The image is fetched before anything is printed, so a failure here leaves no header without
    // pixels.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 1;
    std::printf("%d %d\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x)
            std::printf("%06lX", XGetPixel(image, x, y) & 0xFFFFFFul);
        std::printf("\n");
    }
    XDestroyImage(image);
    return 0;
}

bool hasTitle(Display* display, Window window, const char* title)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // The length counts units of 32 bits, so up to 4096 bytes of the title are read. A missing
    // property also returns Success, but with no type and no value.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &value) != Success || value == nullptr)
        return false;
    // The lengths are compared first, so memcmp stays within both texts and a title that merely
    // begins alike does not match.
    const bool same = type == utf8 && format == 8 && count == std::strlen(title) &&
                      std::memcmp(value, title, count) == 0;
    XFree(value);
    return same;
}

int findWindow(Display* display, const char* title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Lists the direct children of the root window only; windows nested deeper are not searched.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 1;
    // Stays 1, the exit code for "not found", until a match sets it to 0, which also ends the
    // loop: only one id is printed.
    int result = 1;
    for (unsigned int i = 0; i < count && result != 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            hasTitle(display, children[i], title)) {
            std::printf("%lu\n", children[i]);
            result = 0;
        }
    }
    if (children != nullptr)
        XFree(children);
    return result;
}

int takeClipboard(Display* display)
{
    // The window is never mapped; it exists because a selection must be owned by a window. It goes
    // when the display is closed, and the ownership with it.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSync(display, False);
    // XSetSelectionOwner reports no result, so the server is asked who owns the selection now.
    return XGetSelectionOwner(display, clipboard) == window ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long window = 0;
    unsigned long x = 0;
    unsigned long y = 0;
    const bool find = argc == 3 && std::strcmp(argv[1], "find") == 0;
    const bool take = argc == 2 && std::strcmp(argv[1], "take-clipboard") == 0;
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool grab = argc == 3 && std::strcmp(argv[1], "capture") == 0;
    const bool pixel = argc == 5 && std::strcmp(argv[1], "pixel") == 0 && parseNumber(argv[3], x) &&
                       parseNumber(argv[4], y);
    // The order matters: argv[2] is parsed only when a command that takes a window id has matched,
    // which guarantees that the argument exists. find and take-clipboard skip the parsing, since a
    // title is not a number.
    if (!find && !take && ((!close && !pixel && !grab) || !parseNumber(argv[2], window) || window == 0)) {
        std::fprintf(stderr,
                     "usage: %s find <title> | close <window id> | pixel <window id> <x> <y> | capture <window id> | "
                     "take-clipboard\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // At most one flag is set, as the names differ; the check above leaves pixel as the last case.
    const int result = take    ? takeClipboard(display)
                       : find  ? findWindow(display, argv[2])
                       : close ? closeWindow(display, window)
                       : grab  ? capture(display, window)
                               : printPixel(display, window, static_cast<int>(x), static_cast<int>(y));
    XCloseDisplay(display);
    return result;
}
