// Windows share modes over host files, between the handles of one process and between
// processes.
//
// Each handle of a regular file carries marks: what it does (reads, writes) and what it keeps
// others from doing (it does not share reading, it does not share writing). A new handle is
// refused with ERROR_SHARING_VIOLATION when another handle of the file does not share what the
// new one does, or does what the new one does not share, the rule of CreateFileA.
//
// The marks are shared open-file-description locks (F_OFD_SETLK) on bytes far beyond any data,
// held by the handle's own open file description: the host drops them when the handle is
// closed or its process ends, however it ends, and they never block a read or a write (nor a
// program that does not look for them). A file system without such locks opens every file as
// shared.
#pragma once

#include <string>

namespace kwplatform {

struct ShareAccess {
  bool reads = false;
  bool writes = false;
  bool sharesReading = true;
  bool sharesWriting = true;
};

// The access of an _lopen mode: its access bits and its OF_SHARE_... value; the compatibility
// mode (and any value without a meaning) shares both, as Windows treats it.
ShareAccess ShareAccessOfOpenMode(int mode);

// Marks a handle just opened as the descriptor of a regular file. False, with the last error
// ERROR_SHARING_VIOLATION and no mark left, when an open handle conflicts; the caller then
// closes the descriptor without having changed the file.
bool TakeShareMarks(int descriptor, const ShareAccess& access);
// Drops what the marks of a handle hold beside its descriptor; call before closing it.
void DropShareMarks(int descriptor);

// Completes the opening of a file descriptor of the layer's file functions, opened with flags
// but without O_TRUNC: takes its share marks, then truncates when flags ask for it (so a
// refused open changes nothing), notes a creation and registers the file's buffers. False,
// with the descriptor closed and the last error set, when the handle is refused.
bool AdmitOpenedFile(int descriptor, const std::string& hostPath, int flags, const ShareAccess& share);

}  // namespace kwplatform
