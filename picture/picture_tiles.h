#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "picture/image_pixels.h"

namespace kestrune {

// Parts of a picture kept from one redraw to the next, in square tiles, so
// that a view seen before, or moved a little, copies what it showed before
// and draws only what it has not drawn yet. A layer is one picture that
// views see parts of, in its own pixels (level pixels): the tiles of a
// layer are kept under a digest of all that it draws, so that a changed map
// or zoom is a layer of its own. Tiles are kept run-length coded (a map's
// pockets are mostly flat colour), the least recently shown going first
// once they take more than the budget.
class PictureTiles {
public:
    static constexpr int kTile = 128;

    explicit PictureTiles(std::size_t mostBytes = std::size_t{64} << 20);

    // Draws `draw(into, at, region)` every pixel of the level pixels
    // `region` of a layer into `into` (32-bit RGB), the region's top left
    // corner at `at`.
    using Draw = std::function<void(QImage& into, QPoint at, const QRect& region)>;

    // Fills `target` of `image` (32-bit RGB) with layer `layer`'s pixels
    // from level pixel `from` on: kept tiles are copied, the others drawn
    // with `draw` and kept. `bounds` are the layer's level pixels; tiles are
    // cut to them, and `target` lies inside them.
    void show(std::uint64_t layer, QImage& image, const QRect& target, QPoint from, const QRect& bounds,
              const Draw& draw);

    // Draws and keeps, ahead of the views that will show them, the tiles of
    // layer `layer` that hold level pixels of `region` and are not kept
    // whole yet: whole rows of them from the top, until `mostTiles` or more
    // are drawn. Returns how many are left to draw.
    int drawAhead(std::uint64_t layer, const QRect& region, const QRect& bounds, const Draw& draw, int mostTiles);

    // Flags that drawing a layer works out once for many views, made by
    // `make()` the first time and then kept under `key`, as long as they
    // are among the few asked for last.
    const std::vector<bool>& keptFlags(std::uint64_t key, const std::function<std::vector<bool>()>& make);

    // Bytes that the kept tiles take.
    std::size_t bytes() const { return m_bytes; }
    // How many tiles have been drawn, rather than copied, since the start.
    std::size_t tilesDrawn() const { return m_tilesDrawn; }

private:
    struct Key {
        std::uint64_t layer;
        int x;
        int y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    // Each row of the tile's rect as runs: a word holding a count times two,
    // plus one where the count of pixels that follow are the run's own, else
    // followed by the one colour of them all. A row like the one above it
    // starts where that one does.
    struct Tile {
        QRect rect;
        std::vector<std::uint32_t> runs;
        std::vector<std::uint32_t> rowStarts;
        std::uint64_t shown = 0;
        std::size_t bytes() const;
    };

    // Tiles in a row of them, or in rows of the same columns.
    struct Run {
        int firstX, lastX, firstY, lastY;
    };

    // Codes the tiles `rects`, side by side in a row of them, from the
    // pixels of `from` at each rect moved by `shift`.
    static void encode(const QImage& from, QPoint shift, const QRect* rects, int count, Tile* tiles);
    // Adds tile x, y of the tile row y to the runs of missing tiles.
    static void addMissing(std::vector<Run>& missing, int x, int y);
    // Draws the missing tiles, rows of the same columns together, and keeps
    // them; `shown`, if given, copies each into the view as it is coded.
    void drawMissing(std::uint64_t layer, const std::vector<Run>& missing, const QRect& bounds, const Draw& draw,
                     const std::function<void(const Tile&)>& shown);
    // Codes the tiles at `places`, left to right in rows, each of the part
    // `rectOf(place)` from the pixels of `from` there moved by `shift`, and
    // keeps them in order; `shown`, if given, takes each as it is coded.
    void keepCoded(std::uint64_t layer, const std::vector<QPoint>& places, const QImage& from, QPoint shift,
                   const std::function<QRect(QPoint)>& rectOf, const std::function<void(const Tile&)>& shown);
    static void decode(const Tile& tile, const ImagePixels& image, const QRect& part, QPoint to);
    void keepWithinBudget();

    std::unordered_map<Key, Tile, KeyHash> m_tiles;
    // The flags asked for last at the front.
    std::deque<std::pair<std::uint64_t, std::vector<bool>>> m_flags;
    QImage m_drawn;
    std::size_t m_bytes = 0;
    std::size_t m_tilesDrawn = 0;
    std::size_t m_mostBytes;
    std::uint64_t m_clock = 0;
};

}  // namespace kestrune
