// Keeping drag-and-drop messages from SDL (sdl_x11.h says why): a hook of
// Xlib's, which turns each client message off the wire into an event.
#include <X11/Xlib.h>
// Xlib's internals, for its hook; they define min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

#include "platform/backends/sdl/sdl_x11.h"

namespace sdl_backend::detail {

namespace {

Bool ConvertClientMessage(Display* display, XEvent* event, xEvent* wire)
{
    const DropShield& shielded = Drops();
    const Bool keep = shielded.convert(display, event, wire);
    if (!keep || display != shielded.display || event->type != ClientMessage) return keep;
    for (const Atom message : shielded.messages)
        if (event->xclient.message_type == message) return False;
    return keep;
}

}  // namespace

void IgnoreDragAndDrop(Display* display)
{
    DropShield& shielded = Drops();
    if (shielded.display == display) return;
    const char* names[6] = {"XdndEnter", "XdndPosition", "XdndStatus",
                            "XdndLeave", "XdndDrop",     "XdndFinished"};
    XInternAtoms(display, const_cast<char**>(names), 6, False, shielded.messages);
    shielded.display = display;
    shielded.convert = XESetWireToEvent(display, ClientMessage, ConvertClientMessage);
}

}  // namespace sdl_backend::detail
