// What the rest of the layer asks about the threads made by CreateThread.
#pragma once

namespace kwplatform {

// Threads made by CreateThread, other than the calling one, whose routine has not returned
// (suspended ones included): each could still post to another thread's queue.
int OtherUnfinishedThreads();

}  // namespace kwplatform
