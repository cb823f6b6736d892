// Write-behind and read-ahead for the regular files the layer opens (the _l* functions and
// CreateFileA).
//
// Every descriptor of one host file (device and inode) shares one set of buffers, so a read,
// seek, size query or write through any handle of the process sees what another wrote. A
// descriptor's position is kept here, not by the host. Buffered writes reach the host when the
// buffer fills or a write falls outside it, before a truncation, at FlushFileBuffers and at
// close; before any operation by path (which maps a path first, see MapWindowsPath), every
// pending write of the process reaches the host, so opening, copying, listing or stating a
// file by its name sees its current content. A crash of the process loses at most the writes
// still in a buffer, as a crash of a program writing through stdio would.
//
// Descriptors that are not registered (devices, pipes, descriptors made elsewhere) go straight
// to the host through the same calls. So do the transfers of a file while the process maps it
// (file mappings and their views share the host's bytes, which a buffer would hide from them).
#pragma once

#include <cstdint>
#include <memory>

namespace kwplatform {

// Registers a descriptor just opened; a descriptor of anything but a regular file stays
// unbuffered.
void AttachFileBuffers(int descriptor);
// Writes out what the descriptor left in the buffers and forgets it; call before close().
// False when the pending writes could not be made (the error is in errno).
bool DetachFileBuffers(int descriptor);

// Transfers at the descriptor's position, which moves past the bytes transferred: the count
// transferred (short only at the end of the file), or -1 with errno set. count >= 0.
int64_t BufferedRead(int descriptor, void* buffer, int64_t count);
int64_t BufferedWrite(int descriptor, const void* buffer, int64_t count);
// Transfers at offset, leaving the position alone.
int64_t BufferedReadAt(int descriptor, int64_t offset, void* buffer, int64_t count);
int64_t BufferedWriteAt(int descriptor, int64_t offset, const void* buffer, int64_t count);
// lseek's contract (whence SEEK_SET, SEEK_CUR or SEEK_END): the new position or -1.
int64_t BufferedSeek(int descriptor, int64_t offset, int whence);
// Makes the file end at the descriptor's position (extending with zeros or truncating).
bool BufferedSetEndAtPosition(int descriptor);
// Hands the descriptor's file's pending writes to the host (no sync to the disk).
bool BufferedWriteOut(int descriptor);
// Hands every pending write of the process to the host.
void WriteOutAllFileBuffers();
// Makes the pending writes of the descriptor's file and sends its transfers straight to the host
// for as long as a copy of the hold lives (a file mapping and each of its views keep one). Null,
// with errno set, when the pending writes could not be made.
std::shared_ptr<void> HoldFileUnbuffered(int descriptor);

}  // namespace kwplatform
