// The columns of a list box: their widths from the ColumnWidths text and the list's width, and
// the column under a horizontal position.
#pragma once

#include <cstdint>

// Columns a list box can address; ColumnCount is clamped to 1 ... MaximumColumnCount.
constexpr int32_t ColumnSlots = 64;
constexpr int32_t MaximumColumnCount = 63;

// ColumnCount as stored: clamped as an unsigned value, so 0 gives 1 and a negative value 63.
int32_t ClampedColumnCount(int32_t requested);

// Widths of count columns sharing total pixels. The text's comma-separated tokens, left to
// right, give the columns their widths: a number of pixels, or a percentage of the total with a
// trailing "%"; an empty or missing token shares what remains equally among the columns left.
// Each width is capped at what remains, and what remains at the end goes to the last column.
void ComputeColumnWidths(int32_t total, int32_t count, const char* text, int32_t length, int16_t widths[ColumnSlots]);

// The column whose span holds offset (pixels from the left of the first column), or -1 past the
// last column or before the first.
int32_t ColumnAtOffset(const int16_t widths[ColumnSlots], int32_t count, int32_t offset);
// The offset of a column's left edge.
int32_t ColumnLeft(const int16_t widths[ColumnSlots], int32_t column);
