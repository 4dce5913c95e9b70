// The fit view's sharp scaling. Each view pixel becomes a block of whole output pixels, as if
// the view were scaled by the smallest whole factor at or above the fit and then filtered down
// to the output size: where a block's edge falls inside an output pixel, that one pixel blends
// the two view pixels that meet there, and every other output pixel is a view pixel unchanged.
// Pixels stay square and sharp, and a scrolling picture does not shimmer as uneven nearest
// scaling would. Pure arithmetic, shared by the SDL presenter and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class FitScaler {
  public:
    // One output column or row: the view pixel it starts from, and how much of the next one it
    // blends in, in 32nds (0: the view pixel as it is).
    struct Tap {
        int from;
        int next;
    };
    // A run of output columns or rows, [first, last).
    struct Span {
        int first, last;
    };

    // The view (viewWidth x viewHeight) drawn as outWidth x outHeight output pixels.
    void Configure(int viewWidth, int viewHeight, int outWidth, int outHeight);
    int OutWidth() const { return static_cast<int>(m_columns.size()); }
    int OutHeight() const { return static_cast<int>(m_rows.size()); }
    const Tap& Column(int x) const { return m_columns[static_cast<size_t>(x)]; }
    const Tap& Row(int y) const { return m_rows[static_cast<size_t>(y)]; }

    // The output columns (rows) that read view columns (rows) [from, to).
    Span ColumnsOf(int from, int to) const { return SpanOf(m_columnSpans, from, to); }
    Span RowsOf(int from, int to) const { return SpanOf(m_rowSpans, from, to); }
    // The view columns output columns [first, last) read.
    Span SourceColumns(int first, int last) const;

    // Output columns [first, last) of one view row; view[i] is view column viewFirst + i and
    // holds at least the columns SourceColumns names.
    void ScaleRow(const uint16_t* view, int viewFirst, int first, int last, uint16_t* out) const;

    // RGB565 a with next/32 of b blended in, rounded to the nearer RGB565 value.
    static uint16_t Blend(uint16_t a, uint16_t b, int next);
    // Taps for n output pixels drawing m view pixels.
    static std::vector<Tap> Taps(int m, int n);

  private:
    static std::vector<Span> Spans(const std::vector<Tap>& taps, int m);
    static Span SpanOf(const std::vector<Span>& spans, int from, int to);

    std::vector<Tap> m_columns, m_rows;
    std::vector<Span> m_columnSpans, m_rowSpans;  // per view column (row): what reads it
};

}  // namespace platform
