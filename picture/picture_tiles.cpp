#include "picture/picture_tiles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "picture/side_by_side.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kestrune {

namespace {

// The tile a level pixel lies in, also left of and above the level's origin.
int tileOf(int pixel)
{
    return pixel >= 0 ? pixel / PictureTiles::kTile : -((-pixel - 1) / PictureTiles::kTile) - 1;
}

QRect tileRect(int x, int y, const QRect& bounds)
{
    return QRect(x * PictureTiles::kTile, y * PictureTiles::kTile, PictureTiles::kTile, PictureTiles::kTile) & bounds;
}

const QRgb* pixelsAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y)) + x;
}

// Codes `width` pixels of a row, at most a tile's width, as runs from `out`
// on, and returns the end of what it wrote.
std::uint32_t* codeRow(const QRgb* row, int width, std::uint32_t* out)
{
    // A bit for each pixel that ends a run: one unlike the next, or the last.
    std::uint64_t ends[2] = {0, 0};
    int x = 0;
#ifdef __SSE2__
    // Four pixels at a time against the next four, without a branch for
    // each change of colour: a busy row is mostly such changes.
    const auto alikeFour = [row](int at) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at + 1));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(here, next))));
    };
    // Sixteen such go into the bits at once; the last sixteen pixels that
    // have a next one overlap those before, as a pixel's bit is the same
    // however often it is found.
    const auto unlikeSixteen = [&](int at) {
        return std::uint64_t{
            ~(alikeFour(at) | alikeFour(at + 4) << 4 | alikeFour(at + 8) << 8 | alikeFour(at + 12) << 12) & 0xffffu};
    };
    if (width >= 17) {
        for (; x + 17 <= width; x += 16)
            ends[x / 64] |= unlikeSixteen(x) << (x % 64);
        if (x + 1 < width) {
            const int last = width - 17;
            const std::uint64_t unlike = unlikeSixteen(last);
            ends[last / 64] |= unlike << (last % 64);
            if (last % 64 > 48)
                ends[last / 64 + 1] |= unlike >> (64 - last % 64);
            x = width - 1;
        }
    }
    for (; x + 5 <= width; x += 4)
        ends[x / 64] |= std::uint64_t{~alikeFour(x) & 0xfu} << (x % 64);
#endif
    for (; x + 1 < width; ++x)
        if (row[x] != row[x + 1])
            ends[x / 64] |= std::uint64_t{1} << (x % 64);
    ends[(width - 1) / 64] |= std::uint64_t{1} << ((width - 1) % 64);
    // The word that will count the pixels gathered for a run of their own.
    std::uint32_t* singles = nullptr;
    int start = 0;
    for (int word = 0; word < 2; ++word)
        for (std::uint64_t bits = ends[word]; bits != 0; bits &= bits - 1) {
            const int end = word * 64 + std::countr_zero(bits) + 1;
            // Two words hold a run of one colour, so that three alike are worth one.
            if (end - start >= 3) {
                singles = nullptr;
                *out++ = static_cast<std::uint32_t>(end - start) << 1;
                *out++ = row[start];
            } else {
                if (!singles) {
                    singles = out++;
                    *singles = 1;
                }
                *singles += static_cast<std::uint32_t>(end - start) << 1;
                for (int k = start; k < end; ++k)
                    *out++ = row[k];
            }
            start = end;
        }
    return out;
}

}  // namespace

PictureTiles::PictureTiles(std::size_t mostBytes)
    : m_mostBytes(mostBytes)
{
}

std::size_t PictureTiles::KeyHash::operator()(const Key& key) const
{
    std::uint64_t h = key.layer;
    h ^= (std::uint64_t(std::uint32_t(key.x)) << 32 | std::uint32_t(key.y)) * 0x9e3779b97f4a7c15u;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

std::size_t PictureTiles::Tile::bytes() const
{
    return sizeof(Tile) + sizeof(Key) + (runs.capacity() + rowStarts.capacity()) * sizeof(std::uint32_t);
}

void PictureTiles::encode(const QImage& from, QPoint shift, const QRect* rects, int count, Tile* tiles)
{
    // Written into buffers large enough for any tile, then copied once:
    // growing the tile's own word by word costs more than the coding. A row
    // takes at most a word more than its pixels. Left unset, a buffer takes
    // memory only where words are written, mostly a little of it.
    struct Buffer {
        std::unique_ptr<std::uint32_t[]> words;
        std::size_t size = 0;
    };
    static thread_local std::vector<Buffer> buffers;
    static thread_local std::vector<std::uint32_t*> ends;
    if (buffers.size() < static_cast<std::size_t>(count))
        buffers.resize(static_cast<std::size_t>(count));
    ends.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        Tile& tile = tiles[k];
        tile.rect = rects[k];
        tile.rowStarts.resize(static_cast<std::size_t>(rects[k].height()));
        Buffer& buffer = buffers[static_cast<std::size_t>(k)];
        const auto most = static_cast<std::size_t>(rects[k].height()) * static_cast<std::size_t>(rects[k].width() + 1);
        if (buffer.size < most) {
            buffer.words = std::make_unique_for_overwrite<std::uint32_t[]>(most);
            buffer.size = most;
        }
        ends[static_cast<std::size_t>(k)] = buffer.words.get();
    }
    // Row by row across all the tiles, in the order of the pixels in memory.
    // A row like the one above it, as inside a pocket or the background,
    // shares that one's runs, which is much cheaper than coding it again.
    const QRgb* above = nullptr;
    for (int y = 0; y < rects[0].height(); ++y) {
        const QRgb* row = pixelsAt(from, 0, rects[0].top() + shift.y() + y);
        for (int k = 0; k < count; ++k) {
            std::uint32_t*& out = ends[static_cast<std::size_t>(k)];
            const std::uint32_t* start = buffers[static_cast<std::size_t>(k)].words.get();
            std::vector<std::uint32_t>& rowStarts = tiles[k].rowStarts;
            const int left = rects[k].left() + shift.x();
            const auto bytes = static_cast<std::size_t>(rects[k].width()) * sizeof(QRgb);
            if (above && std::memcmp(row + left, above + left, bytes) == 0) {
                rowStarts[static_cast<std::size_t>(y)] = rowStarts[static_cast<std::size_t>(y - 1)];
                continue;
            }
            rowStarts[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(out - start);
            out = codeRow(row + left, rects[k].width(), out);
        }
        above = row;
    }
    for (int k = 0; k < count; ++k)
        tiles[k].runs.assign(buffers[static_cast<std::size_t>(k)].words.get(), ends[static_cast<std::size_t>(k)]);
}

void PictureTiles::decode(const Tile& tile, const ImagePixels& image, const QRect& part, QPoint to)
{
    const int left = part.left() - tile.rect.left();
    const int right = part.right() - tile.rect.left();
    QRgb* out = image.bits + static_cast<std::ptrdiff_t>(to.y()) * image.stride + to.x() - left;
    for (int y = part.top(); y <= part.bottom(); ++y, out += image.stride) {
        const std::uint32_t* run = tile.runs.data() + tile.rowStarts[static_cast<std::size_t>(y - tile.rect.top())];
        // Runs from the row's start: those wholly left of the part are passed over.
        for (int x = 0; x <= right;) {
            const auto count = static_cast<int>(run[0] >> 1);
            const bool own = (run[0] & 1u) != 0;
            const int first = std::max(x, left);
            const int end = std::min(x + count, right + 1);
            if (own) {
                for (int k = first; k < end; ++k)
                    out[k] = run[1 + k - x];
                run += 1 + count;
            } else {
                // Sixteen at a time: a fill of a length known only when it
                // runs is otherwise written a pixel at a time. What lies past
                // the run's end within the row is written again by the runs
                // after it.
                const QRgb colour = run[1];
                int k = first;
                for (; k < end && right + 1 - k >= 16; k += 16)
                    std::fill_n(out + k, 16, colour);
                for (; k < end; ++k)
                    out[k] = colour;
                run += 2;
            }
            x += count;
        }
    }
}

void PictureTiles::show(std::uint64_t layer, QImage& image, const QRect& target, QPoint from, const QRect& bounds,
                        const Draw& draw)
{
    ++m_clock;
    const QRect wanted(from, target.size());
    const QPoint shift = target.topLeft() - from;
    const int firstX = tileOf(wanted.left());
    const int lastX = tileOf(wanted.right());
    const int firstY = tileOf(wanted.top());
    const int lastY = tileOf(wanted.bottom());
    // The kept tile that holds what the view shows of it, if any.
    const auto keptFor = [&](int x, int y) -> Tile* {
        const auto found = m_tiles.find({layer, x, y});
        return found != m_tiles.end() && found->second.rect.contains(tileRect(x, y, bounds) & wanted) ? &found->second
                                                                                                      : nullptr;
    };
    // Where most of the view is new, as at a zoom not seen before, it is
    // drawn straight into the image, no more than it shows.
    int kept = 0;
    for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX; ++x)
            kept += keptFor(x, y) ? 1 : 0;
    if (2 * kept < (lastX - firstX + 1) * (lastY - firstY + 1)) {
        draw(image, target.topLeft(), wanted);
        std::vector<QPoint> toKeep;
        for (int y = firstY; y <= lastY; ++y)
            for (int x = firstX; x <= lastX; ++x) {
                if (Tile* tile = keptFor(x, y))
                    tile->shown = m_clock;
                else
                    toKeep.emplace_back(x, y);
            }
        keepCoded(layer, toKeep, image, shift,
                  [&](QPoint place) { return tileRect(place.x(), place.y(), bounds) & wanted; }, {});
        keepWithinBudget();
        return;
    }
    // Else kept tiles are copied, and each row's missing ones are gathered
    // in runs. Copying is bound by the memory's speed: on more threads it
    // takes hardly less time and much more work.
    const ImagePixels pixels(image);
    std::vector<Run> missing;
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            if (Tile* tile = keptFor(x, y)) {
                const QRect part = tileRect(x, y, bounds) & wanted;
                decode(*tile, pixels, part, part.topLeft() + shift);
                tile->shown = m_clock;
                continue;
            }
            addMissing(missing, x, y);
        }
    }
    // The new tiles are copied from their runs rather than the drawing,
    // which is read once so.
    drawMissing(layer, missing, bounds, draw, [&](const Tile& tile) {
        const QRect part = tile.rect & wanted;
        decode(tile, pixels, part, part.topLeft() + shift);
    });
    keepWithinBudget();
}

int PictureTiles::drawAhead(std::uint64_t layer, const QRect& region, const QRect& bounds, const Draw& draw,
                            int mostTiles)
{
    // Drawn at the time of the last view, which keeps what that showed.
    const QRect wanted = region & bounds;
    if (wanted.isEmpty())
        return 0;
    // The missing tiles in rows from the top, whole rows of them up to the
    // most; the rest are counted.
    std::vector<Run> missing;
    int drawn = 0;
    int left = 0;
    for (int y = tileOf(wanted.top()); y <= tileOf(wanted.bottom()); ++y) {
        const bool room = drawn < mostTiles;
        for (int x = tileOf(wanted.left()); x <= tileOf(wanted.right()); ++x) {
            const auto found = m_tiles.find({layer, x, y});
            if (found != m_tiles.end() && found->second.rect == tileRect(x, y, bounds))
                continue;
            if (!room) {
                ++left;
                continue;
            }
            addMissing(missing, x, y);
            ++drawn;
        }
    }
    drawMissing(layer, missing, bounds, draw, {});
    keepWithinBudget();
    return left;
}

void PictureTiles::addMissing(std::vector<Run>& missing, int x, int y)
{
    if (!missing.empty() && missing.back().firstY == y && missing.back().lastX == x - 1)
        missing.back().lastX = x;
    else
        missing.push_back({x, x, y, y});
}

void PictureTiles::drawMissing(std::uint64_t layer, const std::vector<Run>& missing, const QRect& bounds,
                               const Draw& draw, const std::function<void(const Tile&)>& shown)
{
    // A run below one of the same columns is drawn with it, each such region whole.
    std::vector<Run> regions;
    for (const Run& run : missing) {
        const auto above = std::find_if(regions.begin(), regions.end(), [&](const Run& region) {
            return region.firstX == run.firstX && region.lastX == run.lastX && region.lastY == run.firstY - 1;
        });
        if (above != regions.end())
            above->lastY = run.lastY;
        else
            regions.push_back(run);
    }
    for (const Run& region : regions) {
        const QRect drawn =
            tileRect(region.firstX, region.firstY, bounds) | tileRect(region.lastX, region.lastY, bounds);
        // Drawn into an image kept for the next time, as a new one costs
        // the system clearing its memory.
        if (m_drawn.width() < drawn.width() || m_drawn.height() < drawn.height())
            m_drawn = QImage(std::max(m_drawn.width(), drawn.width()), std::max(m_drawn.height(), drawn.height()),
                             QImage::Format_RGB32);
        draw(m_drawn, {}, drawn);
        // Its tiles coded (and shown) side by side, then kept in order.
        std::vector<QPoint> places;
        for (int y = region.firstY; y <= region.lastY; ++y)
            for (int x = region.firstX; x <= region.lastX; ++x)
                places.emplace_back(x, y);
        keepCoded(
            layer, places, m_drawn, -drawn.topLeft(),
            [&](QPoint place) { return tileRect(place.x(), place.y(), bounds); }, shown);
    }
}

void PictureTiles::keepCoded(std::uint64_t layer, const std::vector<QPoint>& places, const QImage& from, QPoint shift,
                             const std::function<QRect(QPoint)>& rectOf, const std::function<void(const Tile&)>& shown)
{
    // Places side by side in a row are coded together, a row of pixels
    // across them all at a time, and such runs side by side on the threads.
    std::vector<QRect> rects;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::int64_t pixels = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        rects.push_back(rectOf(places[k]));
        pixels += std::int64_t{rects.back().width()} * rects.back().height();
        if (k > 0 && places[k] == places[k - 1] + QPoint(1, 0))
            runs.back().second = k + 1;
        else
            runs.emplace_back(k, k + 1);
    }
    std::vector<Tile> coded(places.size());
    forEachSideBySide(static_cast<int>(runs.size()), pixels, [&](int run) {
        const auto [first, end] = runs[static_cast<std::size_t>(run)];
        encode(from, shift, &rects[first], static_cast<int>(end - first), &coded[first]);
        if (shown)
            for (std::size_t k = first; k < end; ++k)
                shown(coded[k]);
    });
    for (std::size_t k = 0; k < places.size(); ++k) {
        // A tile keeps the part of it that was drawn: all of it, or where it
        // was drawn straight into a view, what the view showed. It takes the
        // place of a tile that held less of it.
        Tile& tile = coded[k];
        const Key key{layer, places[k].x(), places[k].y()};
        tile.shown = m_clock;
        m_bytes += tile.bytes();
        ++m_tilesDrawn;
        if (const auto old = m_tiles.find(key); old != m_tiles.end())
            m_bytes -= old->second.bytes();
        m_tiles.insert_or_assign(key, std::move(tile));
    }
}

const std::vector<bool>& PictureTiles::keptFlags(std::uint64_t key, const std::function<std::vector<bool>()>& make)
{
    // A view asks for those of its map and width: a handful covers the maps
    // and widths that views go back and forth between.
    constexpr std::size_t kMostKept = 4;
    const auto found =
        std::find_if(m_flags.begin(), m_flags.end(), [&](const auto& kept) { return kept.first == key; });
    if (found != m_flags.end()) {
        std::rotate(m_flags.begin(), found, found + 1);
        return m_flags.front().second;
    }
    m_flags.emplace_front(key, make());
    if (m_flags.size() > kMostKept)
        m_flags.pop_back();
    return m_flags.front().second;
}

void PictureTiles::keepWithinBudget()
{
    if (m_bytes <= m_mostBytes)
        return;
    // The least recently shown go, down to three quarters of the budget, so
    // that this sorting is seldom done; what this redraw showed stays.
    std::vector<std::pair<std::uint64_t, Key>> byAge;
    byAge.reserve(m_tiles.size());
    for (const auto& [key, tile] : m_tiles)
        byAge.emplace_back(tile.shown, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [shown, key] : byAge) {
        if (m_bytes <= m_mostBytes / 4 * 3 || shown == m_clock)
            break;
        const auto tile = m_tiles.find(key);
        m_bytes -= tile->second.bytes();
        m_tiles.erase(tile);
    }
}

}  // namespace kestrune
