// Freeing lists of small blocks linked by their next field.
#pragma once

#include "core/memory_manager.h"

// Frees the blocks of a list from first up to end, each after release gave back what it owns.
template <typename Node, typename Release>
void FreeSmallList(Node* first, const Node* end, Release release) {
  while (first != end) {
    Node* next = first->next;
    release(first);
    SmallFree(first, sizeof(Node));
    first = next;
  }
}

// Frees a whole list.
template <typename Node, typename Release>
void FreeSmallList(Node* first, Release release) {
  FreeSmallList(first, static_cast<const Node*>(nullptr), release);
}
