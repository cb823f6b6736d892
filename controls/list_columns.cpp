/*
 * Turns ColumnCount and the ColumnWidths text into pixel widths in a fixed array of ColumnSlots
 * entries, which ColumnAtOffset and ColumnLeft then sum from the left; entries past the count stay
 * 0.
 */
#include "controls/list_columns.h"

#include <algorithm>
#include <string>

#include "core/runtime_string.h"

int32_t ClampedColumnCount(int32_t requested) {
  // As an unsigned value a negative request is huge and takes the upper clamp (-5 gives 63), so
  // only 0 is below 1.
  uint32_t count = static_cast<uint32_t>(requested);
  if (count < 1) return 1;
  return count > static_cast<uint32_t>(MaximumColumnCount) ? MaximumColumnCount : static_cast<int32_t>(count);
}

void ComputeColumnWidths(int32_t total, int32_t count, const char* text, int32_t length, int16_t widths[ColumnSlots]) {
  std::fill(widths, widths + ColumnSlots, 0);
  count = std::clamp(count, 1, MaximumColumnCount);
  total = std::max(total, 0);
  int32_t remaining = total;
  int32_t position = 0;
  for (int32_t column = 0; column < count; column++) {
    // The even share of what is left: total 300, 3 columns, token "100" leaves 200, so an empty
    // second token gives 200 / 2 = 100.
    int32_t width = remaining / (count - column);
    if (position < length) {
      int32_t end = position;
      while (end < length && text[end] != ',') end++;
      std::string token(text + position, static_cast<size_t>(end - position));
      position = end + 1;
      if (!token.empty()) {
        int64_t value = std::max(ParseInteger(token.c_str()), 0);
        // A percentage is of the whole total, not of what remains; negative values count as 0.
        width = static_cast<int32_t>(token.back() == '%' ? static_cast<int64_t>(total) * value / 100
                                                         : std::min<int64_t>(value, INT32_MAX));
      }
    }
    width = std::min(width, remaining);
    widths[column] = static_cast<int16_t>(width);
    remaining -= width;
  }
  // Pixels the tokens leave unused widen the last column.
  widths[count - 1] = static_cast<int16_t>(widths[count - 1] + remaining);
}

int32_t ColumnAtOffset(const int16_t widths[ColumnSlots], int32_t count, int32_t offset) {
  if (offset < 0) return -1;
  int32_t left = 0;
  for (int32_t column = 0; column < std::min(count, ColumnSlots); column++) {
    if (offset < left + widths[column]) return column;
    left += widths[column];
  }
  return -1;
}

int32_t ColumnLeft(const int16_t widths[ColumnSlots], int32_t column) {
  int32_t left = 0;
  for (int32_t index = 0; index < std::min(column, ColumnSlots); index++) left += widths[index];
  return left;
}
