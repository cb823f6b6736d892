// The X11 display's file drops: the target side of XDND (version 5). A drop of text/uri-list
// onto one of our X windows becomes WM_DROPFILES for the window under the pointer that accepts
// files; file:// addresses are the files, anything else is ignored.
#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>

#include "platform/display/x11_state.h"
#include "platform/display/x11_transfers.h"
#include "platform/shell/dropped_files.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

X11Display& x = TheX11Display();

constexpr long XdndVersion = 5;

// State of the single drag that is over one of our windows. Enter and leave reset it, each
// position message updates it, and a finished drop resets it.
struct DropInProgress {
  ::Window source = None;
  ::Window target = None;
  bool offersFiles = false;
  // The pointer position from the last position message. The drop message carries no position, so
  // files are delivered here.
  POINT point = {0, 0};  // on the layer's screen
};
DropInProgress drop;

// Replies to the drag source. data.l[0] names our window and l[1] holds the 1/0 verdict. A
// finished reply also names the copy action in l[2], and a status reply names it in l[4], each
// only when accepted.
void SendToSource(Atom type, long accept) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = drop.source;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(drop.target);
  event.xclient.data.l[1] = accept;
  if (type == x.atoms.xdndFinished) event.xclient.data.l[2] = accept ? static_cast<long>(x.atoms.xdndActionCopy) : 0;
  if (type == x.atoms.xdndStatus) event.xclient.data.l[4] = accept ? static_cast<long>(x.atoms.xdndActionCopy) : 0;
  XSendEvent(x.display, drop.source, False, NoEventMask, &event);
  XFlush(x.display);
}

// Bit 0 of l[1] means the source listed its types in the XdndTypeList property, read here up to
// 256 atoms. Otherwise up to three types sit in l[2]..l[4], where zero marks an empty slot.
bool OffersFiles(const XClientMessageEvent& enter) {
  std::vector<Atom> types;
  if (enter.data.l[1] & 1) {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, drop.source, x.atoms.xdndTypeList, 0, 256, False, XA_ATOM, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      types.assign(atoms, atoms + count);
      XFree(data);
    }
  } else {
    for (int index = 2; index < 5; index++)
      if (enter.data.l[index] != 0) types.push_back(static_cast<Atom>(enter.data.l[index]));
  }
  return std::find(types.begin(), types.end(), x.atoms.uriList) != types.end();
}

// Walks from the window under the point up through its parents until one has WS_EX_ACCEPTFILES. It
// returns false if none does or the point is not on one of our windows.
bool WindowAcceptsFilesAt(POINT point) {
  std::shared_ptr<Window> window = LookUpWindow(WindowFromPoint(point));
  while (window && !(window->exStyle & WS_EX_ACCEPTFILES))
    window = window->parent ? LookUpWindow(window->parent) : nullptr;
  return window != nullptr;
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::string> FilesOfUriList(const std::string& list) {
  std::vector<std::string> files;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
    // Blank lines and '#' comment lines of a uri-list carry no address.
    if (line.empty() || line[0] == '#') continue;
    std::string path;
    if (line.rfind("file:///", 0) == 0)
      path = line.substr(7);
    else if (line.rfind("file://localhost/", 0) == 0)
      path = line.substr(16);
    else
      continue;
    std::string decoded;
    for (size_t index = 0; index < path.size(); index++) {
      // A '%' decodes only when two hex digits follow it. A lone or malformed '%' is kept as it
      // is.
      if (path[index] == '%' && index + 2 < path.size() && HexValue(path[index + 1]) >= 0 &&
          HexValue(path[index + 2]) >= 0) {
        decoded.push_back(static_cast<char>(HexValue(path[index + 1]) * 16 + HexValue(path[index + 2])));
        index += 2;
      } else {
        decoded.push_back(path[index]);
      }
    }
    files.push_back(decoded);
  }
  return files;
}

namespace {

// Used with X11WaitForEvent to pick out only the reply to our XdndSelection conversion.
bool IsDropData(const XEvent& event, void*) {
  return event.type == SelectionNotify && event.xselection.selection == x.atoms.xdndSelection;
}

// Asks the source for the data as text/uri-list into a property on the target window and waits for
// its answer. A refusal, a timeout or unreadable data still reports the drop, with no files.
void Receive(const XClientMessageEvent& message) {
  drop.target = message.window;
  // The source's drop time lets it answer the conversion for the right drag.
  Time time = static_cast<Time>(message.data.l[2]);
  Atom property = x.atoms.xdndSelection;
  XConvertSelection(x.display, x.atoms.xdndSelection, x.atoms.uriList, property, message.window, time);
  XEvent reply;
  std::vector<std::string> files;
  // A property of None means the source refused the conversion.
  if (X11WaitForEvent(&reply, 2000, IsDropData, nullptr) && reply.xselection.property != None) {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    // Passing True deletes the property as it is read, so it does not linger on the window.
    if (XGetWindowProperty(x.display, message.window, property, 0, 0x1000000, True, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr) {
      files = FilesOfUriList(std::string(reinterpret_cast<const char*>(data), count));
      XFree(data);
    }
  }
  // The finished message reports acceptance only if the files actually reached a window.
  bool delivered = DropFiles(drop.point, files);
  SendToSource(x.atoms.xdndFinished, delivered ? 1 : 0);
  drop = DropInProgress{};
}

}  // namespace

// Windows without this XdndAware property are never offered drops.
void X11AcceptDrops(::Window xid) {
  long version = XdndVersion;
  XChangeProperty(x.display, xid, x.atoms.xdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&version), 1);
}

bool X11HandleDropEvent(const XEvent& event) {
  if (event.type != ClientMessage) return false;
  const XClientMessageEvent& message = event.xclient;
  Atom type = message.message_type;
  if (type == x.atoms.xdndEnter) {
    // A new enter discards anything left over from an earlier drag.
    drop = DropInProgress{};
    drop.source = static_cast<::Window>(message.data.l[0]);
    drop.target = message.window;
    drop.offersFiles = OffersFiles(message);
    return true;
  }
  if (type == x.atoms.xdndPosition) {
    drop.source = static_cast<::Window>(message.data.l[0]);
    drop.target = message.window;
    // Root coordinates are packed x-high, y-low. For example, 0x00640032 gives x 100 and y 50.
    int rootX = static_cast<int>((message.data.l[2] >> 16) & 0xFFFF);
    int rootY = static_cast<int>(message.data.l[2] & 0xFFFF);
    ::Window child;
    int windowX = 0, windowY = 0;
    XTranslateCoordinates(x.display, x.root, message.window, rootX, rootY, &windowX, &windowY, &child);
    drop.point = X11ScreenPoint(message.window, windowX, windowY);
    // The verdict is re-evaluated for every position, because the window under the pointer changes
    // as the drag moves.
    SendToSource(x.atoms.xdndStatus, drop.offersFiles && WindowAcceptsFilesAt(drop.point) ? 1 : 0);
    return true;
  }
  if (type == x.atoms.xdndLeave) {
    drop = DropInProgress{};
    return true;
  }
  if (type == x.atoms.xdndDrop) {
    // Receive relies on drop.point, which the last position message set.
    drop.source = static_cast<::Window>(message.data.l[0]);
    Receive(message);
    return true;
  }
  return false;
}

}  // namespace kwplatform
