#include "picture/stacked_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace kestrune {

namespace {

// Discs up to this outer radius are drawn from a list of the pixels they
// cover, which lie up to kGridReach pixels from the centre's pixel each way.
constexpr double kSmallestComputed = 4;
constexpr int kGridReach = 5;
struct CoveredPixel {
    int dx;
    int dy;
    std::uint8_t coverage;
};
using Coverage = std::vector<CoveredPixel>;

// Pixels are counted in square tiles and in strips, a tile's width of one
// row; a tile or strip whose every pixel is opaque is marked, so that what
// lies wholly under marked ones is passed over. Tiles
// are counted again in blocks, so that a long line or a large disc under a
// covered part of the picture is passed over a block at a time.
constexpr int kTile = 16;
constexpr int kBlockTiles = 8;
constexpr int kBlock = kTile * kBlockTiles;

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
// rim one by one to `rim(x, y, coverage)`, coverage 1 to 255.
template <typename Skip, typename Rim, typename Fill>
void forEachDiscPixel(double cx, double cy, double radius, const QRect& area, Skip skip, Rim rim, Fill fill)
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
    }

    int last() const { return stop - step; }
    bool past(int k) const { return step > 0 ? k >= stop : k <= stop; }
    int acrossAt(int k) const { return floorInt(across0 + (k + 0.5 - from) * slope); }
    QPoint pixel(int k, int across) const { return alongX ? QPoint(k, across) : QPoint(across, k); }

    // Calls `take(x, y)` for the pixels numbered `begin` to `end` that lie inside the area.
    template <typename Take>
    void walk(int begin, int end, Take take) const
    {
        // Each pixel worked out afresh, not by adding up steps, so that a
        // line walked in runs has the same pixels as one walked whole.
        for (int k = begin;; k += step) {
            const double exact = across0 + (k + 0.5 - from) * slope;
            const auto whole = static_cast<int>(exact);
            const int across = whole - (exact < whole ? 1 : 0);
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

// Sets the pixels from `first` up to `end` to `colour`, sixteen at a time
// where it can: a fill of a length known only when it runs is otherwise
// written one pixel at a time, several times slower.
void fillPixels(QRgb* first, QRgb* end, QRgb colour)
{
    constexpr std::ptrdiff_t kAtOnce = 16;
    for (; end - first >= kAtOnce; first += kAtOnce)
        std::fill_n(first, kAtOnce, colour);
    std::fill(first, end, colour);
}

// Paints an opaque colour over a pixel where it covers `coverage` of 255.
void paintOver(QRgb& pixel, QRgb colour, unsigned coverage)
{
    if (coverage == 255) {
        pixel = colour | 0xff000000u;
        return;
    }
    const auto blend = [&](int shift) {
        return ((channel(pixel, shift) * (255 - coverage) + channel(colour, shift) * coverage + 127) / 255) << shift;
    };
    pixel = 0xff000000u | blend(16) | blend(8) | blend(0);
}

// A filled disc with a smooth edge painted over what the image shows, inside `area`.
void paintDisc(QImage& image, const QRect& area, double cx, double cy, double radius, QRgb colour)
{
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const auto stride = static_cast<std::size_t>(image.bytesPerLine() / 4);
    const auto row = [&](int y) { return pixels + static_cast<std::size_t>(y) * stride; };
    forEachDiscPixel(
        cx, cy, radius, area & image.rect(), [](int, int, int) { return false; },
        [&](int x, int y, unsigned coverage) { paintOver(row(y)[x], colour, coverage); },
        [&](int y, int first, int last) { fillPixels(row(y) + first, row(y) + last + 1, colour | 0xff000000u); });
}

// Small discs from grids of their coverage, computed once for each radius
// and each quarter pixel of the centre's position.
class SmallDiscs {
public:
    // Calls `take(x, y, coverage)` for each pixel inside `area` that the disc covers.
    template <typename Take>
    void forEachPixel(double cx, double cy, double radius, const QRect& area, Take take)
    {
        if (radius != m_radius) {
            for (int quarter = 0; quarter < 16; ++quarter)
                m_grids[quarter] = &coverageOf(radius, quarter % 4, quarter / 4);
            m_radius = radius;
        }
        const int baseX = floorInt(cx);
        const int baseY = floorInt(cy);
        const int quarterX = std::min(3, static_cast<int>((cx - baseX) * 4));
        const int quarterY = std::min(3, static_cast<int>((cy - baseY) * 4));
        const int left = area.left();
        const int right = area.right();
        const int top = area.top();
        const int bottom = area.bottom();
        if (baseX + kGridReach < left || baseX - kGridReach > right || baseY + kGridReach < top ||
            baseY - kGridReach > bottom)
            return;
        const bool inside = baseX - kGridReach >= left && baseX + kGridReach <= right && baseY - kGridReach >= top &&
                            baseY + kGridReach <= bottom;
        for (const CoveredPixel& pixel : *m_grids[quarterY * 4 + quarterX]) {
            const int x = baseX + pixel.dx;
            const int y = baseY + pixel.dy;
            if (inside || (x >= left && x <= right && y >= top && y <= bottom))
                take(x, y, pixel.coverage);
        }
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
                if (covered > 0)
                    coverage.push_back(
                        {dx, dy, covered >= 1 ? std::uint8_t{255} : static_cast<std::uint8_t>(covered * 255 + 0.5)});
            }
        return coverages.emplace(key, std::move(coverage)).first->second;
    }

    double m_radius = -1;
    const Coverage* m_grids[16] = {};
};

// The state of one compose: for every pixel of the area how much of what
// lies below still shows, 255 untouched to 0 opaque; the pixels that a
// shape covered only in part; the opaque tiles.
class Composer {
public:
    Composer(QImage& image, const QRect& area)
        : m_pixels(reinterpret_cast<QRgb*>(image.bits()))
        , m_stride(static_cast<int>(image.bytesPerLine() / 4))
        , m_area(area & image.rect())
        , m_tilesX((m_area.width() + kTile - 1) / kTile)
        , m_tilesY((m_area.height() + kTile - 1) / kTile)
        , m_words((m_tilesX + 63) / 64)
        , m_blocksX((m_tilesX + kBlockTiles - 1) / kBlockTiles)
        , m_blocksY((m_tilesY + kBlockTiles - 1) / kBlockTiles)
        , m_partialWords((m_area.width() + 63) / 64)
    {
        // Kept from one compose to the next, so that a redraw allocates nothing.
        static thread_local Scratch scratch;
        m_scratch = &scratch;
        scratch.shows.assign(static_cast<std::size_t>(m_area.width()) * static_cast<std::size_t>(m_area.height()), 255);
        scratch.opaqueInTile.assign(static_cast<std::size_t>(m_tilesX * m_tilesY), 0);
        scratch.opaqueTiles.assign(static_cast<std::size_t>(m_words * m_tilesY), 0);
        scratch.opaqueInStrip.assign(static_cast<std::size_t>(m_tilesX * m_area.height()), 0);
        scratch.opaqueStrips.assign(static_cast<std::size_t>(m_words * m_area.height()), 0);
        scratch.opaqueInBlock.assign(static_cast<std::size_t>(m_blocksX * m_blocksY), 0);
        scratch.opaqueBlocks.assign(static_cast<std::size_t>(m_blocksX * m_blocksY), 0);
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
        if (top > bottom || left > right || hidden(top, bottom, left, right, cx, cy, outer))
            return;
        if (outer <= kSmallestComputed) {
            smallDisc(cx, cy, radius, colour);
            return;
        }
        forEachDiscPixel(
            cx, cy, radius, m_area, [&](int y, int first, int last) { return stripsOpaque(y, first, last); },
            [&](int x, int y, unsigned coverage) { put(x, y, coverage, colour); },
            [&](int y, int first, int last) { fill(y, first, last, colour); });
    }

    void line(double x0, double y0, double x1, double y1, QRgb colour)
    {
        const unsigned alpha = colour >> 24;
        const LinePixels line(x0, y0, x1, y1, m_area);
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
                    line.walk(m, tileEnd, [&](int x, int y) { put(x, y, alpha, colour); });
                m = tileEnd + line.step;
                if (tileEnd == blockEnd)
                    break;
            }
        }
    }

    // What still shows below the shapes comes through where they are not opaque.
    void finish()
    {
        // In the order of the pixels in memory.
        const auto width = static_cast<std::size_t>(m_area.width());
        for (int y = 0; y < m_area.height(); ++y) {
            const std::uint64_t* row = &m_scratch->partial[static_cast<std::size_t>(y * m_partialWords)];
            const std::size_t rowCell = static_cast<std::size_t>(y) * width;
            QRgb* pixels = m_pixels + static_cast<std::size_t>(m_area.top() + y) * static_cast<std::size_t>(m_stride) +
                           m_area.left();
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
        std::vector<std::uint8_t> shows;
        std::vector<std::uint16_t> opaqueInTile;
        std::vector<std::uint64_t> opaqueTiles;
        std::vector<std::uint8_t> opaqueInStrip;
        std::vector<std::uint64_t> opaqueStrips;
        std::vector<std::uint8_t> opaqueInBlock;
        std::vector<std::uint8_t> opaqueBlocks;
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
        QRgb* pixels = m_pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_stride);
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
                std::fill(pixels + x, pixels + x + kTile, opaque);
                std::memset(shows + x, 0, kTile);
                addOpaque(strip, y, kTile);
                x += kTile;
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

    // Composites a shape's pixel below what covers it already; `alpha` is
    // its coverage times its colour's alpha.
    void put(int x, int y, unsigned alpha, QRgb colour)
    {
        const std::size_t cell = static_cast<std::size_t>(y - m_area.top()) * static_cast<std::size_t>(m_area.width()) +
                                 static_cast<std::size_t>(x - m_area.left());
        // Most pixels a shape reaches are opaque already.
        if (m_scratch->shows[cell] != 0 && alpha != 0)
            blend(x, y, cell, alpha, colour);
    }

    void blend(int x, int y, std::size_t cell, unsigned alpha, QRgb colour)
    {
        std::uint8_t& shows = m_scratch->shows[cell];
        if (shows == 255 && alpha == 255) {
            m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_stride) + static_cast<std::size_t>(x)] =
                colour | 0xff000000u;
            shows = 0;
            becameOpaque(x, x + 1, y);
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
            becameOpaque(x, x + 1, y);
    }

    // Counts pixels from x `first` up to `end` of row y as opaque in their strips and tiles.
    void becameOpaque(int first, int end, int y)
    {
        while (first < end) {
            const int strip = (first - m_area.left()) / kTile;
            const int stripEnd = std::min(end, m_area.left() + (strip + 1) * kTile);
            addOpaque(strip, y, stripEnd - first);
            first = stripEnd;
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
        if (inTile == wide * std::min(kTile, m_area.height() - tileY * kTile)) {
            m_scratch->opaqueTiles[static_cast<std::size_t>(tileY * m_words + strip / 64)] |= std::uint64_t{1}
                                                                                              << (strip % 64);
            tileBecameOpaque(strip, tileY);
        }
    }

    void tileBecameOpaque(int tileX, int tileY)
    {
        const int blockX = tileX / kBlockTiles;
        const int blockY = tileY / kBlockTiles;
        const int wide = std::min(kBlockTiles, m_tilesX - blockX * kBlockTiles);
        const int tall = std::min(kBlockTiles, m_tilesY - blockY * kBlockTiles);
        const auto block = static_cast<std::size_t>(blockY * m_blocksX + blockX);
        if (++m_scratch->opaqueInBlock[block] == wide * tall)
            m_scratch->opaqueBlocks[block] = 1;
    }

    // Whether every block that pixels `left` to `right` of rows `top` to
    // `bottom` lie in is opaque.
    bool blocksOpaque(int top, int bottom, int left, int right) const
    {
        for (int blockY = (top - m_area.top()) / kBlock; blockY <= (bottom - m_area.top()) / kBlock; ++blockY)
            for (int blockX = (left - m_area.left()) / kBlock; blockX <= (right - m_area.left()) / kBlock; ++blockX)
                if (!m_scratch->opaqueBlocks[static_cast<std::size_t>(blockY * m_blocksX + blockX)])
                    return false;
        return true;
    }

    // Whether every tile of row y's tile band from x `first` to `last` is opaque.
    bool tilesOpaque(int y, int first, int last) const
    {
        const int tileY = (y - m_area.top()) / kTile;
        return allOpaque(&m_scratch->opaqueTiles[static_cast<std::size_t>(tileY * m_words)], first, last);
    }

    // Whether every strip of row y from x `first` to `last` is opaque.
    bool stripsOpaque(int y, int first, int last) const
    {
        return allOpaque(&m_scratch->opaqueStrips[static_cast<std::size_t>((y - m_area.top()) * m_words)], first, last);
    }

    // Whether the bits of `row` for the columns of tiles from x `first` to `last` are all set.
    bool allOpaque(const std::uint64_t* row, int first, int last) const
    {
        const int from = (first - m_area.left()) / kTile;
        const int to = (last - m_area.left()) / kTile;
        for (int word = from / 64; word <= to / 64; ++word) {
            const int low = std::max(from, word * 64) - word * 64;
            const int high = std::min(to, word * 64 + 63) - word * 64;
            const std::uint64_t mask = (high == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (high + 1)) - 1) &
                                       ~((std::uint64_t{1} << low) - 1);
            if ((row[word] & mask) != mask)
                return false;
        }
        return true;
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

    QRgb* m_pixels;
    int m_stride;
    QRect m_area;
    int m_tilesX;
    int m_tilesY;
    int m_words;
    int m_blocksX;
    int m_blocksY;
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
    const QRect clip = area & image.rect();
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const auto stride = static_cast<std::size_t>(image.bytesPerLine() / 4);
    // Close up, one pocket often fills the whole view: what lies under it is not painted.
    const auto fillsArea = [&](const Shape& shape) {
        const auto inside = [&](double x, double y) {
            return std::hypot(x + 0.5 - shape.x, y + 0.5 - shape.y) <= shape.radius - 0.5;
        };
        return !shape.outline && inside(area.left(), area.top()) && inside(area.right(), area.top()) &&
               inside(area.left(), area.bottom()) && inside(area.right(), area.bottom());
    };
    const auto lowest = std::find_if(m_shapes.rbegin(), m_shapes.rend(), fillsArea);
    for (auto shape = lowest == m_shapes.rend() ? m_shapes.begin() : std::prev(lowest.base()); shape != m_shapes.end();
         ++shape) {
        if (!shape->outline) {
            paintDisc(image, clip, shape->x, shape->y, shape->radius, shape->colour);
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
                side.walk(side.first, side.last(), [&](int x, int y) {
                    paintOver(pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)], shape->colour,
                              shape->colour >> 24);
                });
        }
    }
}

namespace {

bool untouchedEight(const std::uint8_t* shows)
{
    std::uint64_t word;
    std::memcpy(&word, shows, sizeof word);
    return word == ~std::uint64_t{0};
}

}  // namespace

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
    const QRect area = wanted & image.rect();
    // A few dots are cheaper composited one by one than a mask of the whole area.
    constexpr double kDotPixels = 30;
    constexpr double kDense = 1.0 / 8;
    if (runs > kMostRuns || static_cast<double>(m_shapes.size()) * kDotPixels < kDense * area.width() * area.height())
        return false;
    // For every pixel, how much of what lies below the run still shows
    // through its discs, 255 all to 0 nothing: small enough to stay in the
    // processor's cache, and kept from one compose to the next, so that a
    // redraw allocates nothing. Each pass leaves it all 255 again.
    static thread_local std::vector<std::uint8_t> shows;
    const auto width = static_cast<std::size_t>(area.width());
    shows.assign(width * static_cast<std::size_t>(area.height()), 255);
    const auto stride = static_cast<std::size_t>(image.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    SmallDiscs discs;
    for (auto first = m_shapes.begin(); first != m_shapes.end();) {
        const QRgb colour = first->colour;
        auto last = first;
        // The rows its discs reach.
        int top = area.bottom() + 1;
        int bottom = area.top() - 1;
        for (; last != m_shapes.end() && last->colour == colour; ++last)
            discs.forEachPixel(last->x, last->y, last->radius, area, [&](int x, int y, unsigned coverage) {
                std::uint8_t& cell =
                    shows[static_cast<std::size_t>(y - area.top()) * width + static_cast<std::size_t>(x - area.left())];
                cell = static_cast<std::uint8_t>((cell * (255 - coverage) + 127) / 255);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            });
        first = last;
        // The run over what lies below it, where its discs are.
        for (int y = top; y <= bottom; ++y) {
            std::uint8_t* row = &shows[static_cast<std::size_t>(y - area.top()) * width] - area.left();
            QRgb* line = pixels + static_cast<std::size_t>(y) * stride;
            for (int x = area.left(); x <= area.right(); ++x) {
                // Eight untouched pixels at a time are passed over.
                if ((x - area.left()) % 8 == 0 && x + 7 <= area.right() && untouchedEight(row + x)) {
                    x += 7;
                    continue;
                }
                const unsigned through = row[x];
                if (through == 255)
                    continue;
                row[x] = 255;
                const auto blend = [&](int shift) {
                    return ((channel(line[x], shift) * through + channel(colour, shift) * (255 - through) + 127) / 255)
                           << shift;
                };
                line[x] = 0xff000000u | blend(16) | blend(8) | blend(0);
            }
        }
    }
    return true;
}

void StackedRaster::compose(QImage& image, const QRect& area) const
{
    if (composeByColour(image, area))
        return;
    Composer composer(image, area);
    if (composer.empty())
        return;
    for (auto shape = m_shapes.rbegin(); shape != m_shapes.rend(); ++shape) {
        if (!shape->outline) {
            composer.disc(shape->x, shape->y, shape->radius, shape->colour);
            continue;
        }
        // Each side without its last pixel, which is the next side's first; last side first.
        const QPointF* corners = &m_corners[static_cast<std::size_t>(shape->x)];
        const int count = static_cast<int>(shape->radius);
        for (int k = count - 1; k >= 0; --k) {
            const QPointF& from = corners[k];
            const QPointF& to = corners[(k + 1) % count];
            composer.line(from.x(), from.y(), to.x(), to.y(), shape->colour);
        }
    }
    composer.finish();
}

}  // namespace kestrune
