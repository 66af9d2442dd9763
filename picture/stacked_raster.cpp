#include "picture/stacked_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>

#include "picture/fill_pixels.h"
#include "picture/side_by_side.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kestrune {

namespace {

// Discs up to this outer radius are drawn from grids of the pixels they
// cover, which lie up to kGridReach pixels from the centre's pixel each way.
constexpr double kSmallestComputed = 4;
constexpr int kGridReach = 5;
// A row of such a grid: the pixels from `dx` on, `count` of them, whose
// coverages start at `first` in the grid's list. Each row's coverages take
// kCoveredRow entries there, those past its pixels 0, so that eight from any
// of its pixels on can be read at once.
constexpr int kCoveredRow = 2 * kGridReach + 1 + 8;
struct CoveredRow {
    int dy;
    int dx;
    int count;
    int first;
};
struct Coverage {
    std::vector<CoveredRow> rows;
    std::vector<std::uint8_t> coverages;
};

// Pixels are counted in square tiles and in strips, a tile's width of one
// row; a tile or strip whose every pixel is opaque is marked, so that what
// lies wholly under marked ones is passed over. Tiles
// are counted again in blocks, so that a long line or a large disc under a
// covered part of the picture is passed over a block at a time.
constexpr int kTile = 16;
constexpr int kBlockTiles = 8;
constexpr int kBlock = kTile * kBlockTiles;

// A disc, or one side of an outline: the shape's index and the side's.
struct Piece {
    std::uint32_t shape;
    std::uint32_t side;
};

// Without SSE 4.1 std::floor is a call; these are inline. Coordinates far
// outside the area are clamped first, so that they fit an int.
int floorInt(double v)
{
    v = std::clamp(v, -1e9, 1e9);
    const int whole = static_cast<int>(v);
    return whole - (v < whole ? 1 : 0);
}

int ceilInt(double v)
{
    v = std::clamp(v, -1e9, 1e9);
    const int whole = static_cast<int>(v);
    return whole + (v > whole ? 1 : 0);
}

unsigned channel(QRgb colour, int shift)
{
    return (colour >> shift) & 0xff;
}

// A filled disc with a smooth edge inside `area`, row by row from the top:
// rows that `skip(y, first, last)` passes over are left alone; of the others
// the pixels it covers whole go to `fill(y, first, last)` and those of its
// rim one by one to `rim(x, y, coverage)`, coverage 1 to 255, but for those
// that `open(x, y)` finds nothing more can change, which are passed over
// before their coverage is worked out.
template <typename Skip, typename Open, typename Rim, typename Fill>
void forEachDiscPixel(double cx, double cy, double radius, const QRect& area, Skip skip, Open open, Rim rim, Fill fill)
{
    const double outer = radius + 0.5;
    const double inner = radius - 0.5;
    const int top = std::max(area.top(), ceilInt(cy - outer - 0.5));
    const int bottom = std::min(area.bottom(), floorInt(cy + outer - 0.5));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - cy;
        const double dy2 = dy * dy;
        if (dy2 >= outer * outer)
            continue;
        const double reach = std::sqrt(outer * outer - dy2);
        const int first = std::max(area.left(), ceilInt(cx - reach - 0.5));
        const int last = std::min(area.right(), floorInt(cx + reach - 0.5));
        if (first > last || skip(y, first, last))
            continue;
        // Pixels whose centre is a half pixel inside the rim are covered whole.
        int innerFirst = 1;
        int innerLast = 0;
        if (inner > 0 && dy2 < inner * inner) {
            const double half = std::sqrt(inner * inner - dy2);
            innerFirst = std::max(first, ceilInt(cx - half - 0.5));
            innerLast = std::min(last, floorInt(cx + half - 0.5));
        }
        const auto rimPixels = [&](int from, int to) {
            for (int x = from; x <= to; ++x) {
                if (!open(x, y))
                    continue;
                const double dx = x + 0.5 - cx;
                const double covered = outer - std::sqrt(dx * dx + dy2);
                if (covered > 0)
                    rim(x, y, covered >= 1 ? 255u : static_cast<unsigned>(covered * 255 + 0.5));
            }
        };
        if (innerFirst > innerLast) {
            rimPixels(first, last);
            continue;
        }
        rimPixels(first, innerFirst - 1);
        fill(y, innerFirst, innerLast);
        rimPixels(innerLast + 1, last);
    }
}

// A line one pixel wide without smoothing, inside `area`: the pixels whose
// centre it passes, one per row or column along its longer extent, from its
// start up to but without its end. They are numbered along that extent,
// from `first` by `step` to last().
struct LinePixels {
    LinePixels(double x0, double y0, double x1, double y1, const QRect& area)
        : alongX(std::fabs(x1 - x0) >= std::fabs(y1 - y0))
        , from(alongX ? x0 : y0)
        , slope(alongX ? (y1 - y0) / (x1 - x0) : (x1 - x0) / (y1 - y0))
        , across0(alongX ? y0 : x0)
        , step((alongX ? x1 : y1) > from ? 1 : -1)
        , low(alongX ? area.left() : area.top())
        , acrossLow(alongX ? area.top() : area.left())
        , acrossHigh(alongX ? area.bottom() : area.right())
    {
        const double to = alongX ? x1 : y1;
        const int high = alongX ? area.right() : area.bottom();
        // Centres k + 0.5 from `from` on, before `to`, inside the area.
        first = step > 0 ? std::max(low, ceilInt(from - 0.5)) : std::min(high, floorInt(from - 0.5));
        stop = step > 0 ? std::min(high + 1, ceilInt(to - 0.5)) : std::max(low - 1, floorInt(to - 0.5));
        // A line that crosses the area only on a stretch of its length is
        // walked there alone, a pixel either side to spare for rounding.
        if (slope != 0 && !past(first)) {
            const double enter = from - 0.5 + (acrossLow - across0) / slope;
            const double leave = from - 0.5 + (acrossHigh + 1 - across0) / slope;
            const int lowest = floorInt(std::min(enter, leave)) - 1;
            const int highest = ceilInt(std::max(enter, leave)) + 1;
            first = step > 0 ? std::max(first, lowest) : std::min(first, highest);
            stop = step > 0 ? std::min(stop, highest + 1) : std::max(stop, lowest - 1);
        }
    }

    int last() const { return stop - step; }
    bool past(int k) const { return step > 0 ? k >= stop : k <= stop; }
    int acrossAt(int k) const { return floorInt(across0 + (k + 0.5 - from) * slope); }
    QPoint pixel(int k, int across) const { return alongX ? QPoint(k, across) : QPoint(across, k); }

    // Calls `take(x, y)` for the pixels numbered `begin` to `end` that lie
    // inside the area; with `ahead`, `ahead(x, y)` first for the pixel
    // kAhead further on, where it lies before `end` and inside the area.
    template <typename Take, typename Ahead = std::nullptr_t>
    void walk(int begin, int end, Take take, Ahead ahead = nullptr) const
    {
        constexpr int kAhead = 8;
        const auto acrossOf = [&](int k) {
            const double exact = across0 + (k + 0.5 - from) * slope;
            const auto whole = static_cast<int>(exact);
            return whole - (exact < whole ? 1 : 0);
        };
        // Each pixel worked out afresh, not by adding up steps, so that a
        // line walked in runs has the same pixels as one walked whole.
        for (int k = begin;; k += step) {
            if constexpr (!std::is_same_v<Ahead, std::nullptr_t>) {
                const int further = k + kAhead * step;
                if (step > 0 ? further <= end : further >= end) {
                    const int across = acrossOf(further);
                    if (across >= acrossLow && across <= acrossHigh)
                        ahead(alongX ? further : across, alongX ? across : further);
                }
            }
            const int across = acrossOf(k);
            if (across >= acrossLow && across <= acrossHigh)
                take(alongX ? k : across, alongX ? across : k);
            if (k == end)
                break;
        }
    }

    bool alongX;
    double from;
    double slope;
    double across0;
    int step;
    int low;
    int acrossLow;
    int acrossHigh;
    int first = 0;
    int stop = 0;
};

// A colour's channels in 16 bits each: blue, red, green and alpha from the lowest up.
std::uint64_t lanes(QRgb colour)
{
    return (colour & 0x00ff00ffu) | std::uint64_t{colour & 0xff00ff00u} << 24;
}

// An opaque colour, given as lanes(), over a pixel that shows `through` of
// 255 through it, the channels side by side: each lane holds pixel * through
// + colour * (255 - through) + 127, at most 65152, and for any v below 65535
// (v + 1 + v / 256) / 256 is v / 255.
QRgb showThrough(QRgb pixel, std::uint64_t colourLanes, unsigned through)
{
    constexpr std::uint64_t kLow = 0x00ff00ff00ff00ffu;
    const std::uint64_t sum = lanes(pixel) * through + colourLanes * (255 - through) + 0x007f007f007f007fu;
    const std::uint64_t shares = ((sum + 0x0001000100010001u + ((sum >> 8) & kLow)) >> 8) & kLow;
    return 0xff000000u | static_cast<QRgb>(shares & 0x00ff00ffu) | static_cast<QRgb>((shares >> 24) & 0xff00ff00u);
}

// `count` pixels from `line` on with an opaque colour over them, each
// showing `through[k]` of 255 through it.
void blendSome(QRgb* line, const std::uint8_t* through, QRgb colour, std::size_t count)
{
    const std::uint64_t colourLanes = lanes(colour);
    for (std::size_t k = 0; k < count; ++k) {
        const QRgb blended = showThrough(line[k], colourLanes, through[k]);
        line[k] = through[k] == 255 ? line[k] : blended;
    }
}

// What shows through `count` cells once a disc covers them by `coverages`.
void coverSome(std::uint8_t* cells, const std::uint8_t* coverages, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        cells[k] = static_cast<std::uint8_t>((cells[k] * (255u - coverages[k]) + 127) / 255);
}

// blendSome() and coverSome() for eight pixels or cells at once: the same
// sums, eight lanes of 16 bits at a time.
#ifdef __SSE2__
__m128i divideBy255(__m128i sums)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(sums, _mm_set1_epi16(1)), _mm_srli_epi16(sums, 8)), 8);
}

// Four pixels, given as 16-bit lanes two at a time, with what shows through each.
__m128i showThroughFour(__m128i pixels, __m128i colourTwice, __m128i through)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i through16 = _mm_unpacklo_epi16(through, through);
    const __m128i shares[2] = {_mm_unpacklo_epi32(through16, through16), _mm_unpackhi_epi32(through16, through16)};
    const __m128i halves[2] = {_mm_unpacklo_epi8(pixels, zero), _mm_unpackhi_epi8(pixels, zero)};
    __m128i out[2];
    for (int k = 0; k < 2; ++k) {
        const __m128i sums =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(halves[k], shares[k]),
                                        _mm_mullo_epi16(colourTwice, _mm_sub_epi16(_mm_set1_epi16(255), shares[k]))),
                          _mm_set1_epi16(127));
        out[k] = divideBy255(sums);
    }
    return _mm_or_si128(_mm_packus_epi16(out[0], out[1]), _mm_set1_epi32(static_cast<int>(0xff000000u)));
}
#endif

void blendEight(QRgb* line, const std::uint8_t* through, QRgb colour)
{
#ifdef __SSE2__
    const __m128i colourTwice = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), _mm_setzero_si128());
    const __m128i shares =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(through)), _mm_setzero_si128());
    for (int half = 0; half < 2; ++half) {
        auto* four = reinterpret_cast<__m128i*>(line + 4 * half);
        _mm_storeu_si128(four, showThroughFour(_mm_loadu_si128(four), colourTwice,
                                               half == 0 ? shares : _mm_unpackhi_epi64(shares, shares)));
    }
#else
    blendSome(line, through, colour, 8);
#endif
}

void coverEight(std::uint8_t* cells, const std::uint8_t* coverages)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i shows = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells)), zero);
    const __m128i covered = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverages)), zero);
    const __m128i sums =
        _mm_add_epi16(_mm_mullo_epi16(shows, _mm_sub_epi16(_mm_set1_epi16(255), covered)), _mm_set1_epi16(127));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cells), _mm_packus_epi16(divideBy255(sums), zero));
#else
    coverSome(cells, coverages, 8);
#endif
}

// Paints an opaque colour over a pixel where it covers `coverage` of 255.
void paintOver(QRgb& pixel, QRgb colour, unsigned coverage)
{
    if (coverage == 255) {
        pixel = colour | 0xff000000u;
        return;
    }
    pixel = showThrough(pixel, lanes(colour), 255 - coverage);
}

// A filled disc with a smooth edge painted over what the image shows, inside `area`.
void paintDisc(const ImagePixels& pixels, const QRect& area, double cx, double cy, double radius, QRgb colour)
{
    const QRect clip = area & pixels.rect;
    forEachDiscPixel(
        cx, cy, radius, clip,
        // The ends of the row after next asked for ahead: the rows of a disc
        // lie a picture's width apart in memory, too far apart for the
        // processor to fetch them ahead by itself.
        [&](int y, int first, int last) {
            if (y + 2 <= clip.bottom()) {
                __builtin_prefetch(pixels.row(y + 2) + first, 1);
                __builtin_prefetch(pixels.row(y + 2) + last, 1);
            }
            return false;
        },
        [](int, int) { return true; },
        [&](int x, int y, unsigned coverage) { paintOver(pixels.row(y)[x], colour, coverage); },
        [&](int y, int first, int last) {
            fillPixels(pixels.row(y) + first, pixels.row(y) + last + 1, colour | 0xff000000u);
        });
}

// Small discs from grids of their coverage, computed once for each radius
// and each quarter pixel of the centre's position.
class SmallDiscs {
public:
    // The grid of a disc, and the pixel of its centre.
    const Coverage& place(double cx, double cy, double radius, int& baseX, int& baseY)
    {
        if (radius != m_radius) {
            for (int quarter = 0; quarter < 16; ++quarter)
                m_grids[quarter] = &coverageOf(radius, quarter % 4, quarter / 4);
            m_radius = radius;
        }
        baseX = floorInt(cx);
        baseY = floorInt(cy);
        const int quarterX = std::min(3, static_cast<int>((cx - baseX) * 4));
        const int quarterY = std::min(3, static_cast<int>((cy - baseY) * 4));
        return *m_grids[quarterY * 4 + quarterX];
    }

    // Calls `take(y, first, coverages, count)` for each row inside `area`
    // that the disc covers: `count` pixels from x `first` on, a coverage each.
    template <typename Take>
    void forEachRow(double cx, double cy, double radius, const QRect& area, Take take)
    {
        int baseX = 0;
        int baseY = 0;
        const Coverage& grid = place(cx, cy, radius, baseX, baseY);
        if (baseX + kGridReach < area.left() || baseX - kGridReach > area.right() || baseY + kGridReach < area.top() ||
            baseY - kGridReach > area.bottom())
            return;
        for (const CoveredRow& row : grid.rows) {
            const int y = baseY + row.dy;
            if (y < area.top() || y > area.bottom())
                continue;
            const int first = baseX + row.dx;
            const int from = std::max(first, area.left());
            const int end = std::min(first + row.count, area.right() + 1);
            if (from < end)
                take(y, from, &grid.coverages[static_cast<std::size_t>(row.first + from - first)], end - from);
        }
    }

    // Calls `take(x, y, coverage)` for each pixel inside `area` that the disc covers.
    template <typename Take>
    void forEachPixel(double cx, double cy, double radius, const QRect& area, Take take)
    {
        forEachRow(cx, cy, radius, area, [&](int y, int first, const std::uint8_t* coverages, int count) {
            for (int k = 0; k < count; ++k)
                take(first + k, y, coverages[k]);
        });
    }

private:
    // The pixels a disc of the radius covers about the pixel of its centre,
    // which lies at the given quarters of that pixel.
    static const Coverage& coverageOf(double radius, int quarterX, int quarterY)
    {
        static thread_local std::map<std::tuple<double, int, int>, Coverage> coverages;
        const auto key = std::make_tuple(radius, quarterX, quarterY);
        auto found = coverages.find(key);
        if (found != coverages.end())
            return found->second;
        Coverage coverage;
        const double cx = (quarterX + 0.5) / 4;
        const double cy = (quarterY + 0.5) / 4;
        for (int dy = -kGridReach; dy <= kGridReach; ++dy)
            for (int dx = -kGridReach; dx <= kGridReach; ++dx) {
                const double covered = radius + 0.5 - std::hypot(dx + 0.5 - cx, dy + 0.5 - cy);
                if (covered <= 0)
                    continue;
                // A disc's pixels in a row follow one another.
                if (coverage.rows.empty() || coverage.rows.back().dy != dy) {
                    coverage.rows.push_back({dy, dx, 0, static_cast<int>(coverage.coverages.size())});
                    coverage.coverages.resize(coverage.coverages.size() + kCoveredRow, 0);
                }
                CoveredRow& row = coverage.rows.back();
                coverage.coverages[static_cast<std::size_t>(row.first + row.count++)] =
                    covered >= 1 ? std::uint8_t{255} : static_cast<std::uint8_t>(covered * 255 + 0.5);
            }
        return coverages.emplace(key, std::move(coverage)).first->second;
    }

    double m_radius = -1;
    const Coverage* m_grids[16] = {};
};

// Whether bits `from` to `to` of `row` are all set; `from` is not negative.
bool allSet(const std::uint64_t* row, int from, int to)
{
    const auto first = static_cast<unsigned>(from);
    const auto last = static_cast<unsigned>(to);
    for (unsigned word = first / 64; word <= last / 64; ++word) {
        const std::uint64_t mask = (word < last / 64 ? ~std::uint64_t{0} : ~std::uint64_t{0} >> (63 - last % 64)) &
                                   (word > first / 64 ? ~std::uint64_t{0} : ~std::uint64_t{0} << (first % 64));
        if ((row[word] & mask) != mask)
            return false;
    }
    return true;
}

// Which tiles and blocks of an area are opaque, a bit each; a block is
// opaque once all its tiles are. What lies wholly under opaque ones is
// passed over.
class OpaqueTiles {
public:
    void reset(const QRect& area)
    {
        m_area = area;
        m_tilesX = (area.width() + kTile - 1) / kTile;
        m_tilesY = (area.height() + kTile - 1) / kTile;
        m_words = (m_tilesX + 63) / 64;
        m_blocksX = (m_tilesX + kBlockTiles - 1) / kBlockTiles;
        m_blocksY = (m_tilesY + kBlockTiles - 1) / kBlockTiles;
        m_tiles.assign(static_cast<std::size_t>(m_words * m_tilesY), 0);
        m_inBlock.assign(static_cast<std::size_t>(m_blocksX * m_blocksY), 0);
        m_blocks.assign(static_cast<std::size_t>(m_blocksX * m_blocksY), 0);
    }

    const QRect& area() const { return m_area; }
    int tilesX() const { return m_tilesX; }
    int tilesY() const { return m_tilesY; }

    void setOpaque(int tileX, int tileY)
    {
        std::uint64_t& word = m_tiles[static_cast<std::size_t>(tileY * m_words + tileX / 64)];
        const std::uint64_t bit = std::uint64_t{1} << (tileX % 64);
        if ((word & bit) != 0)
            return;
        word |= bit;
        const int blockX = tileX / kBlockTiles;
        const int blockY = tileY / kBlockTiles;
        const int wide = std::min(kBlockTiles, m_tilesX - blockX * kBlockTiles);
        const int tall = std::min(kBlockTiles, m_tilesY - blockY * kBlockTiles);
        const auto block = static_cast<std::size_t>(blockY * m_blocksX + blockX);
        if (++m_inBlock[block] == wide * tall)
            m_blocks[block] = 1;
    }

    // Whether every block that pixels `left` to `right` of rows `top` to
    // `bottom` lie in is opaque.
    bool blocksOpaque(int top, int bottom, int left, int right) const
    {
        for (int blockY = (top - m_area.top()) / kBlock; blockY <= (bottom - m_area.top()) / kBlock; ++blockY)
            for (int blockX = (left - m_area.left()) / kBlock; blockX <= (right - m_area.left()) / kBlock; ++blockX)
                if (!m_blocks[static_cast<std::size_t>(blockY * m_blocksX + blockX)])
                    return false;
        return true;
    }

    // Whether every tile of row y's tile band from x `first` to `last` is opaque.
    bool tilesOpaque(int y, int first, int last) const
    {
        const int tileY = (y - m_area.top()) / kTile;
        return allSet(&m_tiles[static_cast<std::size_t>(tileY * m_words)], (first - m_area.left()) / kTile,
                      (last - m_area.left()) / kTile);
    }

    // Whether the disc lies wholly under opaque tiles: in each band of tile
    // rows it reaches no further than at the band's row nearest its centre.
    bool hidden(int top, int bottom, int left, int right, double cx, double cy, double outer) const
    {
        if (blocksOpaque(top, bottom, left, right))
            return true;
        for (int bandTop = top; bandTop <= bottom;) {
            const int bandBottom = std::min(bottom, m_area.top() + ((bandTop - m_area.top()) / kTile + 1) * kTile - 1);
            const double nearest = std::clamp(cy, double(bandTop), double(bandBottom) + 1) - cy;
            const double reach = std::sqrt(std::max(0.0, outer * outer - nearest * nearest));
            const int first = std::max(left, floorInt(cx - reach));
            const int last = std::min(right, floorInt(cx + reach));
            if (first <= last && !tilesOpaque(bandTop, first, last))
                return false;
            bandTop = bandBottom + 1;
        }
        return true;
    }

    // Calls `take(begin, end)` for the runs of the line's pixels, numbered
    // along it, that do not lie wholly under opaque tiles. The line is of
    // the same area.
    template <typename Take>
    void forEachOpenRun(const LinePixels& line, Take take) const
    {
        // The last pixel of the run from k up to the next edge of a tile or
        // block (`size` pixels) or the line's end.
        const auto runEnd = [&](int k, int size) {
            const int start = line.low + (k - line.low) / size * size;
            return line.step > 0 ? std::min(start + size - 1, line.last()) : std::max(start, line.last());
        };
        // Whether the pixel at k lies in an opaque tile or block; past the
        // area's edge, the tile or block at the edge, where the line's last
        // pixels inside lie.
        const auto covered = [&](int k, int size) {
            const QPoint pixel = line.pixel(k, std::clamp(line.acrossAt(k), line.acrossLow, line.acrossHigh));
            return size == kTile ? tilesOpaque(pixel.y(), pixel.x(), pixel.x())
                                 : blocksOpaque(pixel.y(), pixel.y(), pixel.x(), pixel.x());
        };
        // A run up to the next edge lies in at most two tiles or blocks
        // across, as the slope is at most one: it is covered where both its
        // ends are.
        const auto runCovered = [&](int k, int end, int size) { return covered(k, size) && covered(end, size); };
        for (int m = line.first; !line.past(m);) {
            const int blockEnd = runEnd(m, kBlock);
            if (runCovered(m, blockEnd, kBlock)) {
                m = blockEnd + line.step;
                continue;
            }
            for (;;) {
                const int tileEnd = runEnd(m, kTile);
                if (!runCovered(m, tileEnd, kTile))
                    take(m, tileEnd);
                m = tileEnd + line.step;
                if (tileEnd == blockEnd)
                    break;
            }
        }
    }

private:
    QRect m_area;
    int m_tilesX = 0;
    int m_tilesY = 0;
    int m_words = 0;
    int m_blocksX = 0;
    int m_blocksY = 0;
    std::vector<std::uint64_t> m_tiles;
    std::vector<std::uint8_t> m_inBlock;
    std::vector<std::uint8_t> m_blocks;
};

// Finds, front to back over the whole area, the shapes that lie wholly
// under discs in front of them, on tiles only: a tile counts as covered once
// one disc covers all its pixels whole. In a deep stack nearly every hidden
// shape is found here, before any pixel is worked on.
class Culler {
public:
    explicit Culler(const QRect& area)
    {
        // Kept from one compose to the next, so that a redraw allocates nothing.
        static thread_local OpaqueTiles tiles;
        m_tiles = &tiles;
        tiles.reset(area);
    }

    // Whether the disc lies wholly under covered tiles; if not, the tiles
    // it covers count as covered from now on.
    bool discHidden(double cx, double cy, double radius)
    {
        const QRect& area = m_tiles->area();
        const double outer = radius + 0.5;
        const int top = std::max(area.top(), ceilInt(cy - outer - 0.5));
        const int bottom = std::min(area.bottom(), floorInt(cy + outer - 0.5));
        const int left = std::max(area.left(), ceilInt(cx - outer - 0.5));
        const int right = std::min(area.right(), floorInt(cx + outer - 0.5));
        if (top > bottom || left > right || m_tiles->hidden(top, bottom, left, right, cx, cy, outer))
            return true;
        // A pixel whose centre lies within radius - 0.5 is covered whole;
        // tiles whose corners lie within radius - 1 are, with room to spare
        // for rounding.
        const double within = radius - 1;
        if (within <= 0)
            return false;
        const int firstRow = std::max(0, floorInt((cy - within - area.top()) / kTile));
        const int lastRow = std::min(m_tiles->tilesY() - 1, floorInt((cy + within - area.top()) / kTile));
        for (int tileY = firstRow; tileY <= lastRow; ++tileY) {
            const double rowTop = area.top() + tileY * kTile;
            const double rowBottom = std::min(rowTop + kTile, area.bottom() + 1.0);
            const double farthest = std::max(std::fabs(rowTop - cy), std::fabs(rowBottom - cy));
            if (farthest >= within)
                continue;
            const double half = std::sqrt(within * within - farthest * farthest);
            const int firstTile = std::max(0, ceilInt((cx - half - area.left()) / kTile));
            int lastTile = std::min(m_tiles->tilesX() - 1, floorInt((cx + half - area.left()) / kTile));
            // The last tile whose right edge lies inside, the area's edge for a short one.
            if (lastTile >= 0 && std::min(area.left() + (lastTile + 1) * kTile, area.right() + 1) > cx + half)
                --lastTile;
            for (int tileX = firstTile; tileX <= lastTile; ++tileX)
                m_tiles->setOpaque(tileX, tileY);
        }
        return false;
    }

    // Whether the pixels of a line between two corners, which lie in the
    // box of the corners and a pixel more each way, are all outside the
    // area or under covered blocks: most lines are found hidden so at once.
    bool boxHidden(QPointF from, QPointF to) const
    {
        const QRect& area = m_tiles->area();
        const int top = std::max(area.top(), floorInt(std::min(from.y(), to.y())) - 1);
        const int bottom = std::min(area.bottom(), floorInt(std::max(from.y(), to.y())) + 1);
        const int left = std::max(area.left(), floorInt(std::min(from.x(), to.x())) - 1);
        const int right = std::min(area.right(), floorInt(std::max(from.x(), to.x())) + 1);
        return top > bottom || left > right || m_tiles->blocksOpaque(top, bottom, left, right);
    }

    // The pixels of the line between two corners inside the area, unless
    // every one lies under covered tiles.
    std::optional<LinePixels> lineShown(QPointF from, QPointF to) const
    {
        if (boxHidden(from, to))
            return std::nullopt;
        const LinePixels line(from.x(), from.y(), to.x(), to.y(), m_tiles->area());
        if (line.past(line.first))
            return std::nullopt;
        bool hidden = true;
        m_tiles->forEachOpenRun(line, [&](int, int) { hidden = false; });
        return hidden ? std::nullopt : std::optional(line);
    }

private:
    OpaqueTiles* m_tiles;
};

// The state of one compose of an area, a band of rows of the picture: for
// every pixel how much of what lies below still shows, 255 untouched to 0
// opaque; the pixels that a shape covered only in part; the opaque strips
// and tiles.
class Composer {
public:
    Composer(const ImagePixels& pixels, const QRect& area)
        : m_pixels(pixels)
        , m_area(area & pixels.rect)
        , m_tilesX((m_area.width() + kTile - 1) / kTile)
        , m_words((m_tilesX + 63) / 64)
        , m_partialWords((m_area.width() + 63) / 64)
    {
        // Kept from one compose to the next, so that a redraw allocates nothing.
        static thread_local Scratch scratch;
        m_scratch = &scratch;
        scratch.tiles.reset(m_area);
        scratch.shows.assign(static_cast<std::size_t>(m_area.width()) * static_cast<std::size_t>(m_area.height()), 255);
        scratch.opaqueInTile.assign(static_cast<std::size_t>(m_tilesX * scratch.tiles.tilesY()), 0);
        scratch.opaqueInStrip.assign(static_cast<std::size_t>(m_tilesX * m_area.height()), 0);
        scratch.opaqueStrips.assign(static_cast<std::size_t>(m_words * m_area.height()), 0);
        scratch.partial.assign(static_cast<std::size_t>(m_partialWords * m_area.height()), 0);
        // Read only where a pixel is partly covered, and then set first.
        if (scratch.sums.size() < scratch.shows.size())
            scratch.sums.resize(scratch.shows.size());
    }

    bool empty() const { return m_area.isEmpty(); }

    void disc(double cx, double cy, double radius, QRgb colour)
    {
        const double outer = radius + 0.5;
        const int top = std::max(m_area.top(), ceilInt(cy - outer - 0.5));
        const int bottom = std::min(m_area.bottom(), floorInt(cy + outer - 0.5));
        const int left = std::max(m_area.left(), ceilInt(cx - outer - 0.5));
        const int right = std::min(m_area.right(), floorInt(cx + outer - 0.5));
        if (top > bottom || left > right || m_scratch->tiles.hidden(top, bottom, left, right, cx, cy, outer))
            return;
        if (outer <= kSmallestComputed) {
            smallDisc(cx, cy, radius, colour);
            return;
        }
        forEachDiscPixel(
            cx, cy, radius, m_area, [&](int y, int first, int last) { return stripsOpaque(y, first, last); },
            [&](int x, int y) { return m_scratch->shows[cellOf(x, y)] != 0; },
            [&](int x, int y, unsigned coverage) { put(x, y, coverage, colour); },
            [&](int y, int first, int last) { fill(y, first, last, colour); });
    }

    void line(double x0, double y0, double x1, double y1, QRgb colour)
    {
        const unsigned alpha = colour >> 24;
        const LinePixels line(x0, y0, x1, y1, m_area);
        m_scratch->tiles.forEachOpenRun(
            line, [&](int begin, int end) { line.walk(begin, end, [&](int x, int y) { put(x, y, alpha, colour); }); });
    }

    // What still shows below the shapes comes through where they are not opaque.
    void finish()
    {
        // In the order of the pixels in memory.
        const auto width = static_cast<std::size_t>(m_area.width());
        for (int y = 0; y < m_area.height(); ++y) {
            const std::uint64_t* row = &m_scratch->partial[static_cast<std::size_t>(y * m_partialWords)];
            const std::size_t rowCell = static_cast<std::size_t>(y) * width;
            QRgb* pixels = m_pixels.row(m_area.top() + y) + m_area.left();
            for (int word = 0; word < m_partialWords; ++word)
                for (std::uint64_t bits = row[word]; bits != 0; bits &= bits - 1) {
                    const auto x = static_cast<std::size_t>(word * 64 + std::countr_zero(bits));
                    const unsigned shows = m_scratch->shows[rowCell + x];
                    const std::uint64_t sums = m_scratch->sums[rowCell + x];
                    // The image is left as it was below a pixel until here.
                    const QRgb below = pixels[x];
                    const auto final = [&](int shift, int sumShift) {
                        const auto sum = static_cast<unsigned>(sums >> sumShift) & 0xffffu;
                        return std::min(255u, (sum + channel(below, shift) * shows + 127) / 255) << shift;
                    };
                    pixels[x] = 0xff000000u | final(16, 32) | final(8, 16) | final(0, 0);
                }
        }
    }

private:
    struct Scratch {
        OpaqueTiles tiles;
        std::vector<std::uint8_t> shows;
        std::vector<std::uint16_t> opaqueInTile;
        std::vector<std::uint8_t> opaqueInStrip;
        std::vector<std::uint64_t> opaqueStrips;
        // A bit for every pixel that a shape covered in part, row by row.
        std::vector<std::uint64_t> partial;
        // For those, the colours of the shapes so far, each times the share
        // of the pixel it took: red, green and blue in 16 bits each, as the
        // shares add up to at most 255.
        std::vector<std::uint64_t> sums;
    };

    void smallDisc(double cx, double cy, double radius, QRgb colour)
    {
        m_grids.forEachPixel(cx, cy, radius, m_area,
                             [&](int x, int y, unsigned coverage) { put(x, y, coverage, colour); });
    }

    // Pixels first to last of row y covered whole by an opaque colour: the
    // untouched ones take it, strips that are opaque already are passed over
    // up to 64 at a time.
    void fill(int y, int first, int last, QRgb colour)
    {
        const std::size_t rowCell =
            static_cast<std::size_t>(y - m_area.top()) * static_cast<std::size_t>(m_area.width());
        std::uint8_t* shows = m_scratch->shows.data() + rowCell - m_area.left();
        QRgb* pixels = m_pixels.row(y);
        const QRgb opaque = colour | 0xff000000u;
        const std::uint64_t* opaqueRow =
            &m_scratch->opaqueStrips[static_cast<std::size_t>((y - m_area.top()) * m_words)];
        int x = first;
        while (x <= last) {
            const int strip = (x - m_area.left()) / kTile;
            const int opaqueAhead = std::countr_one(opaqueRow[strip / 64] >> (strip % 64));
            if (opaqueAhead > 0) {
                x = m_area.left() + (strip + std::min(opaqueAhead, 64 - strip % 64)) * kTile;
                continue;
            }
            const int stripLast = std::min(last, m_area.left() + (strip + 1) * kTile - 1);
            const int count = stripLast + 1 - x;
            if (count == kTile && untouched(shows + x)) {
                // This strip and the whole untouched ones after it at once.
                int end = x + kTile;
                while (end + kTile - 1 <= last && untouched(shows + end))
                    end += kTile;
                fillPixels(pixels + x, pixels + end, opaque);
                std::memset(shows + x, 0, static_cast<std::size_t>(end - x));
                stripsFilled(strip, (end - x) / kTile, y);
                x = end;
                continue;
            }
            int became = 0;
            for (; x <= stripLast; ++x) {
                if (shows[x] == 255) {
                    pixels[x] = opaque;
                    shows[x] = 0;
                    ++became;
                } else if (shows[x] != 0) {
                    blend(x, y, rowCell + static_cast<std::size_t>(x - m_area.left()), 255, colour);
                }
            }
            if (became > 0)
                addOpaque(strip, y, became);
        }
    }

    // Whether none of a strip's pixels has been touched yet.
    static bool untouched(const std::uint8_t* shows)
    {
        std::uint64_t words[2];
        std::memcpy(words, shows, sizeof words);
        return (words[0] & words[1]) == ~std::uint64_t{0};
    }

    // Where a pixel's state lies in the scratch.
    std::size_t cellOf(int x, int y) const
    {
        return static_cast<std::size_t>(y - m_area.top()) * static_cast<std::size_t>(m_area.width()) +
               static_cast<std::size_t>(x - m_area.left());
    }

    // Composites a shape's pixel below what covers it already; `alpha` is
    // its coverage times its colour's alpha.
    void put(int x, int y, unsigned alpha, QRgb colour)
    {
        const std::size_t cell = cellOf(x, y);
        // Most pixels a shape reaches are opaque already.
        if (m_scratch->shows[cell] != 0 && alpha != 0)
            blend(x, y, cell, alpha, colour);
    }

    [[gnu::always_inline]] void blend(int x, int y, std::size_t cell, unsigned alpha, QRgb colour)
    {
        std::uint8_t& shows = m_scratch->shows[cell];
        if (shows == 255 && alpha == 255) {
            m_pixels.row(y)[x] = colour | 0xff000000u;
            shows = 0;
            becameOpaque(x, y);
            return;
        }
        // The share a shape takes is what it leaves less of below, so that
        // the shares and what still shows always add up to the whole pixel.
        const auto next = static_cast<std::uint8_t>((shows * (255 - alpha) + 127) / 255);
        const unsigned taken = shows - next;
        if (taken == 0)
            return;
        const std::uint64_t share = std::uint64_t{channel(colour, 16) * taken} << 32 |
                                    std::uint64_t{channel(colour, 8) * taken} << 16 | channel(colour, 0) * taken;
        if (shows == 255) {
            const int column = x - m_area.left();
            m_scratch->partial[static_cast<std::size_t>((y - m_area.top()) * m_partialWords + column / 64)] |=
                std::uint64_t{1} << (column % 64);
            m_scratch->sums[cell] = share;
        } else {
            m_scratch->sums[cell] += share;
        }
        shows = next;
        if (shows == 0)
            becameOpaque(x, y);
    }

    // Counts the pixel as opaque in its strip and tile.
    void becameOpaque(int x, int y) { addOpaque((x - m_area.left()) / kTile, y, 1); }

    // Counts `count` strips of row y from column `strip` on, untouched
    // until now, as opaque, and their pixels in their tiles.
    void stripsFilled(int strip, int count, int y)
    {
        const int row = y - m_area.top();
        const int tileY = row / kTile;
        const int tileFull = kTile * std::min(kTile, m_area.height() - tileY * kTile);
        std::uint8_t* inStrip = &m_scratch->opaqueInStrip[static_cast<std::size_t>(row * m_tilesX)];
        std::uint64_t* opaqueRow = &m_scratch->opaqueStrips[static_cast<std::size_t>(row * m_words)];
        std::uint16_t* inTile = &m_scratch->opaqueInTile[static_cast<std::size_t>(tileY * m_tilesX)];
        std::memset(inStrip + strip, kTile, static_cast<std::size_t>(count));
        // The strips' bits a word at a time.
        for (int column = strip; column < strip + count;) {
            const int inWord = std::min(64 - column % 64, strip + count - column);
            opaqueRow[column / 64] |= (inWord == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << inWord) - 1)
                                      << (column % 64);
            column += inWord;
        }
        for (int column = strip; column < strip + count; ++column) {
            inTile[column] = static_cast<std::uint16_t>(inTile[column] + kTile);
            if (inTile[column] == tileFull)
                m_scratch->tiles.setOpaque(column, tileY);
        }
    }

    // Counts `count` more pixels of row y as opaque in the strip and tile of column `strip`.
    void addOpaque(int strip, int y, int count)
    {
        const int tileY = (y - m_area.top()) / kTile;
        const int wide = std::min(kTile, m_area.width() - strip * kTile);
        const auto inStrip = static_cast<std::size_t>((y - m_area.top()) * m_tilesX + strip);
        m_scratch->opaqueInStrip[inStrip] = static_cast<std::uint8_t>(m_scratch->opaqueInStrip[inStrip] + count);
        if (m_scratch->opaqueInStrip[inStrip] == wide)
            m_scratch->opaqueStrips[static_cast<std::size_t>((y - m_area.top()) * m_words + strip / 64)] |=
                std::uint64_t{1} << (strip % 64);
        std::uint16_t& inTile = m_scratch->opaqueInTile[static_cast<std::size_t>(tileY * m_tilesX + strip)];
        inTile = static_cast<std::uint16_t>(inTile + count);
        if (inTile == wide * std::min(kTile, m_area.height() - tileY * kTile))
            m_scratch->tiles.setOpaque(strip, tileY);
    }

    // Whether every strip of row y from x `first` to `last` is opaque.
    bool stripsOpaque(int y, int first, int last) const
    {
        return allSet(&m_scratch->opaqueStrips[static_cast<std::size_t>((y - m_area.top()) * m_words)],
                      (first - m_area.left()) / kTile, (last - m_area.left()) / kTile);
    }

    ImagePixels m_pixels;
    QRect m_area;
    int m_tilesX;
    int m_words;
    int m_partialWords;
    Scratch* m_scratch = nullptr;
    SmallDiscs m_grids;
};

}  // namespace

void StackedRaster::addDisc(QPointF center, double radius, QRgb colour)
{
    m_shapes.push_back({center.x(), center.y(), radius, colour | 0xff000000u, false});
    // The cost of a disc's rows, in pixels filled.
    constexpr double kRowCost = 8;
    m_paintCost += 3.14159265358979 * radius * radius + kRowCost * 2 * radius;
}

void StackedRaster::addOutline(const QPolygonF& corners, QRgb colour)
{
    m_shapes.push_back({double(m_corners.size()), 0, double(corners.size()), colour, true});
    // A line pixel painted costs QPainter several times a disc's.
    constexpr double kLineCost = 8;
    for (int k = 0; k < corners.size(); ++k) {
        const QPointF side = corners[(k + 1) % corners.size()] - corners[k];
        m_paintCost += kLineCost * std::max(std::fabs(side.x()), std::fabs(side.y()));
    }
    m_corners.insert(m_corners.end(), corners.begin(), corners.end());
}

void StackedRaster::draw(QPainter& painter, const QRect& area) const
{
    // Past this many layers on average, most of what is drawn one by one
    // would be drawn over again.
    constexpr double kDeep = 4;
    if (m_paintCost > kDeep * area.width() * area.height())
        compose(*static_cast<QImage*>(painter.device()), area);
    else
        paint(*static_cast<QImage*>(painter.device()), area);
}

void StackedRaster::paint(QImage& image, const QRect& area) const
{
    const ImagePixels pixels(image);
    // Each band of rows takes every shape in turn, as the whole area would.
    forEachBand(area & image.rect(), 1, [&](const QRect& clip) {
        // Close up, one pocket often fills the whole view: what lies under it is not painted.
        const auto fillsArea = [&](const Shape& shape) {
            const auto inside = [&](double x, double y) {
                return std::hypot(x + 0.5 - shape.x, y + 0.5 - shape.y) <= shape.radius - 0.5;
            };
            return !shape.outline && inside(clip.left(), clip.top()) && inside(clip.right(), clip.top()) &&
                   inside(clip.left(), clip.bottom()) && inside(clip.right(), clip.bottom());
        };
        const auto lowest = std::find_if(m_shapes.rbegin(), m_shapes.rend(), fillsArea);
        for (auto shape = lowest == m_shapes.rend() ? m_shapes.begin() : std::prev(lowest.base());
             shape != m_shapes.end(); ++shape) {
            if (!shape->outline) {
                paintDisc(pixels, clip, shape->x, shape->y, shape->radius, shape->colour);
                continue;
            }
            // Each side without its last pixel, which is the next side's first.
            const QPointF* corners = &m_corners[static_cast<std::size_t>(shape->x)];
            const int count = static_cast<int>(shape->radius);
            for (int k = 0; k < count; ++k) {
                const QPointF& from = corners[k];
                const QPointF& to = corners[(k + 1) % count];
                const LinePixels side(from.x(), from.y(), to.x(), to.y(), clip);
                if (!side.past(side.first))
                    side.walk(
                        side.first, side.last(),
                        [&](int x, int y) { paintOver(pixels.row(y)[x], shape->colour, shape->colour >> 24); },
                        [&](int x, int y) { __builtin_prefetch(pixels.row(y) + x, 1); });
            }
        }
    });
}

bool StackedRaster::composeByColour(QImage& image, const QRect& wanted) const
{
    // Each run is laid over the image on its own, so that many would cost
    // as many passes.
    constexpr int kMostRuns = 8;
    int runs = 0;
    for (std::size_t k = 0; k < m_shapes.size(); ++k) {
        if (m_shapes[k].outline || m_shapes[k].radius + 0.5 > kSmallestComputed)
            return false;
        if (k == 0 || m_shapes[k].colour != m_shapes[k - 1].colour)
            ++runs;
    }
    const QRect whole = wanted & image.rect();
    // A few dots are cheaper composited one by one than a mask of the whole area.
    constexpr double kDotPixels = 30;
    constexpr double kDense = 1.0 / 8;
    if (runs > kMostRuns || static_cast<double>(m_shapes.size()) * kDotPixels < kDense * whole.width() * whole.height())
        return false;
    if (whole.isEmpty())
        return true;
    // A band of rows for each thread, each with the dots that reach into
    // it, in order.
    const int threads = pictureThreadsFor(std::int64_t{whole.width()} * whole.height());
    const int bandRows = (whole.height() + threads - 1) / threads;
    const int bands = (whole.height() + bandRows - 1) / bandRows;
    static thread_local std::vector<std::vector<std::uint32_t>> inBand;
    inBand.resize(std::max(inBand.size(), static_cast<std::size_t>(bands)));
    for (auto& dots : inBand)
        dots.clear();
    for (std::size_t k = 0; k < m_shapes.size(); ++k) {
        if (bands == 1) {
            inBand[0].push_back(static_cast<std::uint32_t>(k));
            continue;
        }
        const int row = floorInt(m_shapes[k].y);
        const int first = std::max(whole.top(), row - kGridReach);
        const int last = std::min(whole.bottom(), row + kGridReach);
        for (int band = (first - whole.top()) / bandRows; first <= last && band <= (last - whole.top()) / bandRows;
             ++band)
            inBand[static_cast<std::size_t>(band)].push_back(static_cast<std::uint32_t>(k));
    }
    // This thread's own lists, named here, as a thread-local name names each thread's own.
    const std::vector<std::vector<std::uint32_t>>& dotLists = inBand;
    const ImagePixels pixels(image);
    forEachSideBySide(bands, std::int64_t{whole.width()} * whole.height(), [&](int band) {
        const int top = whole.top() + band * bandRows;
        composeColours(pixels, QRect(whole.left(), top, whole.width(), std::min(bandRows, whole.bottom() + 1 - top)),
                       dotLists[static_cast<std::size_t>(band)]);
    });
    return true;
}

void StackedRaster::composeColours(const ImagePixels& pixels, const QRect& area,
                                   const std::vector<std::uint32_t>& dots) const
{
    // For every pixel, how much of what lies below the run still shows
    // through its discs, 255 all to 0 nothing, and a bit for every eight
    // pixels of a row that its discs touch: small enough to stay in the
    // processor's cache, and kept from one compose to the next, so that a
    // redraw allocates nothing. Each pass leaves them as they were.
    static thread_local std::vector<std::uint8_t> shows;
    static thread_local std::vector<std::uint64_t> touched;
    const auto width = static_cast<std::size_t>(area.width());
    const std::size_t words = (width + 511) / 512;
    shows.assign(width * static_cast<std::size_t>(area.height()), 255);
    touched.assign(words * static_cast<std::size_t>(area.height()), 0);
    // Sets the bits of the eights that columns `from` to `to` of a row lie
    // in, a disc's row wide at most: they lie in one word or two.
    const auto markEights = [&](std::size_t row, std::size_t from, std::size_t to) {
        const std::size_t first = from / 8;
        const std::size_t more = to / 8 - first;
        const std::uint64_t bits = (std::uint64_t{2} << more) - 1;
        std::uint64_t* word = &touched[row * words + first / 64];
        word[0] |= bits << (first % 64);
        if (first % 64 + more >= 64)
            word[1] |= bits >> (64 - first % 64);
    };
    SmallDiscs discs;
    for (auto first = dots.begin(); first != dots.end();) {
        const QRgb colour = m_shapes[*first].colour;
        auto last = first;
        // The rows its discs reach.
        int top = area.bottom() + 1;
        int bottom = area.top() - 1;
        for (; last != dots.end() && m_shapes[*last].colour == colour; ++last) {
            const Shape& dot = m_shapes[*last];
            int baseX = 0;
            int baseY = 0;
            const Coverage& grid = discs.place(dot.x, dot.y, dot.radius, baseX, baseY);
            // A disc whose grid lies inside takes each row as one eight: a
            // row holds at most eight cells, the centre's column among them.
            // Its eights in the row are marked as one. A coverage of 0 leaves
            // a cell as it was, and an eight marked but not covered is
            // blended to what it was.
            static_assert(kSmallestComputed <= 4, "a small disc's row holds at most eight cells");
            if (!grid.rows.empty() && baseX - kGridReach >= area.left() && baseX + 8 <= area.right() + 1 &&
                baseY - kGridReach >= area.top() && baseY + kGridReach <= area.bottom()) {
                const auto column = static_cast<std::size_t>(baseX - area.left());
                for (const CoveredRow& row : grid.rows) {
                    const auto y = static_cast<std::size_t>(baseY + row.dy - area.top());
                    coverEight(&shows[y * width + column] + row.dx,
                               &grid.coverages[static_cast<std::size_t>(row.first)]);
                    markEights(y, column - kGridReach, column + kGridReach);
                }
                top = std::min(top, baseY + grid.rows.front().dy);
                bottom = std::max(bottom, baseY + grid.rows.back().dy);
                continue;
            }
            discs.forEachRow(dot.x, dot.y, dot.radius, area,
                             [&](int y, int x, const std::uint8_t* coverages, int count) {
                                 const auto row = static_cast<std::size_t>(y - area.top());
                                 const auto column = static_cast<std::size_t>(x - area.left());
                                 std::uint8_t* cells = &shows[row * width + column];
                                 // Eight at once where they lie in the row: a row holds eight at most.
                                 if (x + 8 <= area.right() + 1)
                                     coverEight(cells, coverages);
                                 else
                                     coverSome(cells, coverages, static_cast<std::size_t>(count));
                                 markEights(row, column, column + static_cast<std::size_t>(count) - 1);
                                 top = std::min(top, y);
                                 bottom = std::max(bottom, y);
                             });
        }
        first = last;
        // The run over what lies below it, where its discs are.
        for (int y = top; y <= bottom; ++y) {
            const auto row = static_cast<std::size_t>(y - area.top());
            std::uint8_t* cells = &shows[row * width];
            QRgb* line = pixels.row(y) + area.left();
            for (std::size_t word = 0; word < words; ++word) {
                for (std::uint64_t bits = touched[row * words + word]; bits != 0; bits &= bits - 1) {
                    const std::size_t x = (word * 64 + static_cast<std::size_t>(std::countr_zero(bits))) * 8;
                    if (x + 8 <= width) {
                        // An eight marked for a disc's whole grid may be untouched.
                        std::uint64_t eight = 0;
                        std::memcpy(&eight, cells + x, sizeof eight);
                        if (eight == ~std::uint64_t{0})
                            continue;
                        blendEight(line + x, cells + x, colour);
                        std::fill_n(cells + x, 8, std::uint8_t{255});
                    } else {
                        blendSome(line + x, cells + x, colour, width - x);
                        std::memset(cells + x, 255, width - x);
                    }
                }
                touched[row * words + word] = 0;
            }
        }
    }
}

std::vector<bool> StackedRaster::hiddenShapes(const QRect& area) const
{
    std::vector<bool> hidden(m_shapes.size(), false);
    Culler culler(area);
    for (std::size_t index = m_shapes.size(); index-- > 0;) {
        const Shape& shape = m_shapes[index];
        if (!shape.outline) {
            hidden[index] = culler.discHidden(shape.x, shape.y, shape.radius);
            continue;
        }
        const QPointF* corners = &m_corners[static_cast<std::size_t>(shape.x)];
        const int count = static_cast<int>(shape.radius);
        bool shown = false;
        for (int k = 0; k < count && !shown; ++k)
            shown = culler.lineShown(corners[k], corners[(k + 1) % count]).has_value();
        hidden[index] = !shown;
    }
    return hidden;
}

void StackedRaster::compose(QImage& image, const QRect& wanted) const
{
    if (composeByColour(image, wanted))
        return;
    const QRect area = wanted & image.rect();
    if (area.isEmpty())
        return;
    // The pieces of the shapes, discs and outlines' sides, that are not
    // found hidden first, front to back, gathered into the bands of rows
    // they reach. The bands are composited one at a time, so that what a
    // band's pixels need stays in the processor's cache: 32 rows of a
    // picture 2000 pixels wide, with the sums of their pixels, take less
    // than a megabyte. A small disc, though, is drawn whole or not at all,
    // as its grid can reach a pixel past the rows that tell whether it is
    // hidden: where there are small discs, the area is one band.
    constexpr int kBandRows = 32;
    const bool small = std::any_of(m_shapes.begin(), m_shapes.end(), [](const Shape& shape) {
        return !shape.outline && shape.radius + 0.5 <= kSmallestComputed;
    });
    const int bandRows = small ? area.height() : kBandRows;
    const int bands = (area.height() + bandRows - 1) / bandRows;
    static thread_local std::vector<std::vector<Piece>> inBand;
    inBand.resize(std::max(inBand.size(), static_cast<std::size_t>(bands)));
    for (auto& pieces : inBand)
        pieces.clear();
    const auto gather = [&](int top, int bottom, Piece piece) {
        if (top > bottom)
            return;
        for (int band = (top - area.top()) / bandRows; band <= (bottom - area.top()) / bandRows; ++band)
            inBand[static_cast<std::size_t>(band)].push_back(piece);
    };
    Culler culler(area);
    for (std::size_t index = m_shapes.size(); index-- > 0;) {
        const Shape& shape = m_shapes[index];
        const auto shapeIndex = static_cast<std::uint32_t>(index);
        if (!shape.outline) {
            if (!culler.discHidden(shape.x, shape.y, shape.radius)) {
                const double outer = shape.radius + 0.5;
                gather(std::max(area.top(), ceilInt(shape.y - outer - 0.5)),
                       std::min(area.bottom(), floorInt(shape.y + outer - 0.5)), {shapeIndex, 0});
            }
            continue;
        }
        // Each side without its last pixel, which is the next side's first; last side first.
        const QPointF* corners = &m_corners[static_cast<std::size_t>(shape.x)];
        const int count = static_cast<int>(shape.radius);
        for (int k = count - 1; k >= 0; --k) {
            const std::optional<LinePixels> side = culler.lineShown(corners[k], corners[(k + 1) % count]);
            if (!side)
                continue;
            // The rows of its first and last pixels, a row either side to spare for rounding.
            const int firstRow = side->alongX ? side->acrossAt(side->first) : side->first;
            const int lastRow = side->alongX ? side->acrossAt(side->last()) : side->last();
            gather(std::max(area.top(), std::min(firstRow, lastRow) - 1),
                   std::min(area.bottom(), std::max(firstRow, lastRow) + 1),
                   {shapeIndex, static_cast<std::uint32_t>(k)});
        }
    }
    // The bands side by side, each on the thread that takes it; this
    // thread's own lists of pieces, named here, as a thread-local name
    // names each thread's own.
    const std::vector<std::vector<Piece>>& pieceLists = inBand;
    const ImagePixels pixels(image);
    forEachSideBySide(bands, std::int64_t{area.width()} * area.height(), [&](int band) {
        const std::vector<Piece>& pieces = pieceLists[static_cast<std::size_t>(band)];
        if (pieces.empty())
            return;
        Composer composer(pixels, QRect(area.left(), area.top() + band * bandRows, area.width(),
                                        std::min(bandRows, area.height() - band * bandRows)));
        for (const Piece piece : pieces) {
            const Shape& shape = m_shapes[piece.shape];
            if (!shape.outline) {
                composer.disc(shape.x, shape.y, shape.radius, shape.colour);
                continue;
            }
            const QPointF* corners = &m_corners[static_cast<std::size_t>(shape.x)];
            const auto count = static_cast<std::uint32_t>(shape.radius);
            const QPointF& from = corners[piece.side];
            const QPointF& to = corners[(piece.side + 1) % count];
            composer.line(from.x(), from.y(), to.x(), to.y(), shape.colour);
        }
        composer.finish();
    });
}

}  // namespace kestrune
