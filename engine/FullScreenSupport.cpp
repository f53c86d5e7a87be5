#include "engine/FullScreenSupport.h"

#ifdef NUMBERFALL_X11
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace nf {

#ifdef NUMBERFALL_X11
namespace {

// The window a property of type WINDOW names, or 0.
::Window windowProperty(Display* display, ::Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return named;
}

bool supports(Display* display, ::Window root, Atom wanted) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

// A running manager names its own check window on the root window, and that window names itself again; a
// name left behind by a manager that has quit points at a window that is gone or says otherwise.
bool x11FullScreenTakes(Display* display, std::string& why) {
    const ::Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window manager = windowProperty(display, root, check);
    // A lookup on a window that is gone raises an X error; SDL's handler would report it, so none is made.
    const XErrorHandler previous = XSetErrorHandler(+[](Display*, XErrorEvent*) -> int { return 0; });
    const bool running = manager != 0 && windowProperty(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!running) {
        why = "no window manager runs, and only one can make a window fill the screen";
        return false;
    }
    if (!supports(display, root, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False))) {
        why = "the window manager does not offer full screen";
        return false;
    }
    return true;
}

}  // namespace
#endif

bool fullScreenTakes(SDL_Window* window, std::string& why) {
#ifdef NUMBERFALL_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return x11FullScreenTakes(info.info.x11.display, why);
#else
    (void)window;
#endif
    (void)why;
    return true;
}

}  // namespace nf
