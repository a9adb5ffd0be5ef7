#include "platform/places/TileMapSnapshotter.h"

#include "platform/core/Log.h"
#include "platform/places/PlaceServiceRequest.h"
#include "platform/places/PlaceServiceSettings.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace tavlin::platform {

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView pngSignature = "\x89PNG\r\n\x1a\n";

}  // namespace

class TileMapSnapshotter::Connections {
public:
    // Done at once while fewer than `connections` are open; else when one
    // is handed over.
    Task<void> turn() {
        TaskCompletion<> turn;
        if (open_ < connections) {
            ++open_;
            turn.resolve();
        } else {
            waiting_.push_back(turn);
        }
        return turn.task();
    }
    // The next waiting request takes it over, at the next turn of the loop
    // (never inside the frame that lets it go).
    void release() {
        if (waiting_.empty()) {
            --open_;
            return;
        }
        postToMainLoop([next = waiting_.front()] { next.resolve(); });
        waiting_.pop_front();
    }

private:
    int open_ = 0;
    std::deque<TaskCompletion<>> waiting_;
};

namespace {

// A connection taken, given back when it goes, however its task ends.
class HeldConnection {
public:
    explicit HeldConnection(std::shared_ptr<TileMapSnapshotter::Connections> pool) : pool_(std::move(pool)) {}
    ~HeldConnection() { pool_->release(); }
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

private:
    std::shared_ptr<TileMapSnapshotter::Connections> pool_;
};

}  // namespace

namespace {

std::uint32_t bigEndian(QByteArrayView bytes) {
    return std::uint32_t(std::uint8_t(bytes[0])) << 24 | std::uint32_t(std::uint8_t(bytes[1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[2])) << 8 | std::uint32_t(std::uint8_t(bytes[3]));
}

// The most image data a tile of this header can hold: its rows, each with
// its filter byte, and for an interlaced one the rows of all seven passes.
std::optional<std::size_t> imageDataBound(QByteArrayView header) {
    if (header.size() != 13) return std::nullopt;
    const int bitDepth = std::uint8_t(header[8]);
    const int channels = [colourType = std::uint8_t(header[9])] {
        switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
        default: return 0;
        }
    }();
    if (channels == 0 || bitDepth == 0 || bitDepth > 16) return std::nullopt;
    const std::size_t side = TileMapSnapshotter::tilePixels;
    const std::size_t rowBytes = (side * channels * bitDepth + 7) / 8;
    const bool interlaced = header[12] != 0;
    return side * (1 + rowBytes) + (interlaced ? 7 * side * 2 : 0);
}

// What a tile may carry beside its image data: a palette, its transparency,
// a small colour profile, a few words. More is not a map tile.
constexpr qsizetype bytesBesideImageData = 16 * 1024;
// A colour profile is always compressed: a small one inflates to a few
// megabytes at the very most.
constexpr qsizetype largestColourProfile = 4 * 1024;

// Whether an iTXt chunk's text is compressed (its flag follows the keyword).
bool isCompressedText(QByteArrayView content) {
    const qsizetype end = content.indexOf('\0');
    return end < 0 || end + 1 >= content.size() || content[end + 1] != 0;
}

// Whether a picture holds what a tile needs and no more, read from its
// chunks before any decoder sees them: a picture may carry far more than
// its rows (gigabytes of zeros in a megabyte of image data, or of text
// chunks), which a decoder would inflate to the end, for seconds. So no
// compressed text, no large colour profile, few bytes beside the image
// data, and image data that inflates to no more than the rows of its size
// (inflating stops one byte past them).
bool holdsNoMoreThanATile(QByteArrayView png) {
    std::optional<std::size_t> bound;
    QByteArray data;
    for (qsizetype at = pngSignature.size(); at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(png.sliced(at, 4));
        const QByteArrayView type = png.sliced(at + 4, 4);
        if (length > std::uint32_t(png.size() - at - 12)) return false;
        const QByteArrayView content = png.sliced(at + 8, length);
        if (type == "IHDR") bound = imageDataBound(content);
        else if (type == "IDAT") data += content;
        else if (type == "IEND") break;
        else if (type == "zTXt" || (type == "iTXt" && isCompressedText(content))) return false;
        else if (type == "iCCP" && content.size() > largestColourProfile) return false;
        at += 12 + qsizetype(length);
    }
    if (!bound || data.isEmpty() || png.size() - data.size() > bytesBesideImageData) return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    std::vector<unsigned char> rows(*bound + 1);
    stream.next_in = reinterpret_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = rows.data();
    stream.avail_out = static_cast<uInt>(rows.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool within = result == Z_STREAM_END && stream.total_out <= *bound;
    inflateEnd(&stream);
    return within;
}

// Decodes on a thread of the pool, so that even a tile that takes its time
// never holds up the main loop.
Task<std::optional<QImage>> decodedElsewhere(const TileMapSnapshotter::Decoder& decode, QByteArray png) {
    TaskCompletion<std::optional<QImage>> decoded;
    Task<std::optional<QImage>> task = decoded.task();
    QThreadPool::globalInstance()->start(
        [decode, png = std::move(png), decoded = std::move(decoded)] { decoded.resolveFromAnyThread(decode(png)); });
    return task;
}

}  // namespace

// A few bytes may claim a picture of thousands of pixels a side, which would
// take a fifth of a second and a hundred megabytes to decode, or a tile's
// size with gigabytes of data behind it: the picture's chunks are read
// first, and only a tile's, that holds no more than a tile, is decoded.
std::optional<QImage> decodedTile(QByteArrayView bytes) {
    if (!bytes.startsWith(pngSignature) || !holdsNoMoreThanATile(bytes)) return std::nullopt;
    QByteArray data = bytes.toByteArray();
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    const int side = TileMapSnapshotter::tilePixels;
    if (reader.size() != QSize(side, side)) return std::nullopt;
    // A tile decodes into a megabyte at most.
    reader.setAllocationLimit(1);
    QImage image;
    if (!reader.read(&image) || image.isNull()) return std::nullopt;
    return image;
}

TileMapSnapshotter::TileMapSnapshotter(HTTPClient& http, Options options)
    : http_(http),
      options_(std::move(options)),
      cache_(options_.cacheFolder.isEmpty() ? TileCache::standardFolder(options_.mapTiles) : options_.cacheFolder),
      connections_(std::make_shared<Connections>()) {
    if (!options_.now) options_.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!options_.decode) options_.decode = decodedTile;
}

Task<std::optional<MapSnapshotter::Snapshot>> TileMapSnapshotter::snapshot(MapRegion region, QSize size) {
    std::optional<Snapshot> map = GridMapSnapshotter::draw(region, size);
    if (!map || !options_.enabled) co_return map;
    const MapProjection projection(region.center, metresPerPointFitting(region, size), size);
    const std::vector<PlacedTile> tiles = tilesCovering(projection, size, maximumZoom);

    // As many lanes as connections take the tiles in turn.
    struct Work {
        std::vector<std::optional<QImage>> images;
        std::size_t next = 0;
    };
    auto work = std::make_shared<Work>();
    work->images.resize(tiles.size());
    const auto lane = [](TileMapSnapshotter* self, std::vector<PlacedTile> tiles,
                         std::shared_ptr<Work> work) -> Task<void> {
        while (work->next < tiles.size()) {
            const std::size_t index = work->next++;
            std::optional<QImage> image = co_await self->tile(tiles[index].key);
            work->images[index] = std::move(image);
            const bool cancelled = co_await isTaskCancelled();
            if (cancelled) co_return;
        }
    };
    std::vector<Task<void>> lanes;
    for (int i = 0; i < connections; ++i) lanes.push_back(lane(this, tiles, work));
    for (const Task<void>& running : lanes) co_await running;

    bool drawn = false;
    {
        QPainter painter(&map->image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (!work->images[i]) continue;
            painter.drawImage(tiles[i].rect, *work->images[i]);
            drawn = true;
        }
    }
    // Tiles fail together (a server down, a policy refused): once said, a
    // failure is said again only after a whole map has come.
    if (std::all_of(work->images.begin(), work->images.end(), [](const auto& image) { return image.has_value(); }))
        failures_.succeeded();
    // The tiles' licence asks for it wherever they are shown.
    if (drawn) map->attribution = attribution.toString();
    map->tiled = drawn;
    co_return map;
}

// A kept tile, or nothing; one refused (kept by an earlier Tavlin) goes.
Task<std::optional<QImage>> TileMapSnapshotter::keptTile(TileKey key, std::optional<QByteArray> png) {
    if (!png) co_return std::nullopt;
    std::optional<QImage> image = co_await decodedElsewhere(options_.decode, std::move(*png));
    if (!image) cache_.remove(key);
    co_return image;
}

// From the cache while it is fresh; else from the server, and a stale
// cached tile when the server gives none. A tile that is not a PNG of a
// tile is neither drawn nor kept.
Task<std::optional<QImage>> TileMapSnapshotter::tile(TileKey key) {
    const QDateTime now = options_.now();
    std::optional<TileCache::Tile> cached = cache_.tile(key, now);
    if (cached && cached->isFresh) {
        std::optional<QImage> image = co_await keptTile(key, std::move(cached->png));
        if (image) co_return image;
        cached.reset();
    }
    std::optional<QByteArray> stale;
    if (cached) stale = std::move(cached->png);

    const std::shared_ptr<Connections> pool = connections_;
    co_await pool->turn();
    const HeldConnection held(pool);
    const bool cancelled = co_await isTaskCancelled();
    if (!cancelled) {
        try {
            HTTPClient::Request request =
                PlaceServiceRequest::get(PlaceServiceSettings::tileAddress(options_.mapTiles, key.zoom, key.x, key.y));
            HTTPClient::Response response = co_await http_.send(std::move(request));
            std::optional<QImage> image = co_await decodedElsewhere(options_.decode, response.body);
            if (image) {
                const std::optional<QDateTime> expiry =
                    TileCache::expiry(response.header("cache-control").value_or(QByteArray()),
                                      response.header("expires").value_or(QByteArray()),
                                      response.header("date").value_or(QByteArray()), now);
                if (expiry) cache_.store(key, response.body, *expiry);
                co_return image;
            }
            failures_.failed(u"a tile is not a PNG picture of %1 × %1 pixels"_s.arg(tilePixels));
        } catch (const HTTPError& error) {
            failures_.failed(QString::fromUtf8(error.what()));
        }
    }
    std::optional<QImage> kept = co_await keptTile(key, std::move(stale));
    co_return kept;
}

}  // namespace tavlin::platform
