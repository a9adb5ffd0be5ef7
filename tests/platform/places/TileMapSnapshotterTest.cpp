#include "platform/places/TileMapSnapshotter.h"

#include "support/FakeHTTPServer.h"
#include "support/FixtureTiles.h"
#include "support/LogCapture.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QColorSpace>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <zlib.h>

using namespace tavlin::platform;
using namespace Qt::StringLiterals;

namespace {

// A zlib stream of `inflated` bytes of zeros.
QByteArray deflatedZeros(std::size_t inflated) {
    QByteArray compressed;
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    const std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> out(1 << 16);
    for (std::size_t left = inflated; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const std::size_t take = std::min(left, zeros.size());
            stream.next_in = const_cast<Bytef*>(zeros.data());
            stream.avail_in = static_cast<uInt>(take);
            left -= take;
        }
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return compressed;
}

QByteArray pngChunk(const char* type, const QByteArray& content) {
    QByteArray bytes;
    const auto number = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((value >> shift) & 0xff);
    };
    number(std::uint32_t(content.size()));
    const QByteArray typed = type + content;
    bytes += typed;
    number(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    return bytes;
}

// A tile-sized PNG (256 × 256, RGB) whose one IDAT holds `inflated` bytes
// of zeros (its rows, and whatever lies beyond them), with `beside` between
// its header and its image data, and `after` past its end.
QByteArray zerosTile(std::size_t inflated, const QByteArray& beside = {}, const QByteArray& after = {}) {
    const QByteArray header("\0\0\1\0\0\0\1\0\x08\x02\0\0\0", 13);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + beside + pngChunk("IDAT", deflatedZeros(inflated)) +
           pngChunk("IEND", {}) + after;
}

constexpr std::size_t tileRows = 256 * (1 + 3 * 256);

const MapRegion amsterdam{.center = {52.3731, 4.8922}, .latitudinalMetres = 600, .longitudinalMetres = 600};
const QSize cardSize(368, 130);

class TileMapSnapshotterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const MapProjection projection(amsterdam.center, metresPerPointFitting(amsterdam, cardSize), cardSize);
        tiles = tilesCovering(projection, cardSize, TileMapSnapshotter::maximumZoom);
        ASSERT_GE(tiles.size(), 3u) << "enough tiles to see them taken two at a time";
        for (const PlacedTile& tile : tiles) serve(tile.key, {.body = fixtureTilePNG(tile.key)});
    }

    void serve(const TileKey& key, FakeHTTPServer::Reply reply) { server.on(fixtureTilePath(key), std::move(reply)); }

    TileMapSnapshotter snapshotter(bool enabled = true) {
        return TileMapSnapshotter(http, {.mapTiles = server.url("/tiles/").toString() + u"{z}/{x}/{y}.png"_s,
                                         .enabled = enabled,
                                         .cacheFolder = cache.path(),
                                         .now = [this] { return now; }});
    }

    std::optional<MapSnapshotter::Snapshot> draw(TileMapSnapshotter& maps) {
        const auto map = finishTask(maps.snapshot(amsterdam, cardSize));
        EXPECT_TRUE(map) << "the map was not drawn";
        return map ? *map : std::nullopt;
    }

    // Whether each tile shows where it belongs (its rectangle's middle, where in the picture).
    void expectTilesShown(const QImage& image, const std::function<bool(const TileKey&)>& shown) {
        for (const PlacedTile& tile : tiles) {
            const QRectF visible = tile.rect.intersected(QRectF(QPointF(0, 0), cardSize));
            const QPoint middle = visible.center().toPoint();
            SCOPED_TRACE(tile.key.x * 100 + tile.key.y);
            EXPECT_EQ(showsFixtureTile(image.pixelColor(middle), tile.key), shown(tile.key));
        }
    }

    FakeHTTPServer server;
    HTTPClient http{"Tavlin/test"};
    QTemporaryDir cache;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC);
    std::vector<PlacedTile> tiles;
};

// Two maps drawn at once, of places apart: their tiles are asked for two at
// a time in all, each answer let through only once the requests open have
// been counted.
TEST_F(TileMapSnapshotterTest, TheTilesAreStitchedTwoAtATimeForAllMapsAndCredited) {
    const MapRegion paris{.center = {48.8530, 2.3499}, .latitudinalMetres = 600, .longitudinalMetres = 600};
    const std::vector<PlacedTile> parisTiles =
        tilesCovering(MapProjection(paris.center, metresPerPointFitting(paris, cardSize), cardSize), cardSize, 19);
    for (const std::vector<PlacedTile>* each : {&std::as_const(tiles), &parisTiles})
        for (const PlacedTile& tile : *each) serve(tile.key, {.body = fixtureTilePNG(tile.key), .held = true});
    const std::size_t total = tiles.size() + parisTiles.size();
    TileMapSnapshotter maps = snapshotter();
    const Task<std::optional<MapSnapshotter::Snapshot>> drawing = maps.snapshot(amsterdam, cardSize);
    const Task<std::optional<MapSnapshotter::Snapshot>> other = maps.snapshot(paris, cardSize);
    std::size_t answered = 0, mostAtOnce = 0;
    while (answered < total) {
        const std::size_t expected = std::min<std::size_t>(2, total - answered);
        ASSERT_TRUE(runMainLoopUntil([&] { return server.heldCount() >= expected; }));
        runMainLoopUntil([&] { return server.heldCount() > expected; }, std::chrono::milliseconds(50));
        mostAtOnce = std::max(mostAtOnce, server.heldCount());
        answered += server.heldCount();
        server.releaseHeld();
    }
    ASSERT_TRUE(runMainLoopUntil([&] { return drawing.isDone() && other.isDone(); }));
    EXPECT_EQ(mostAtOnce, 2u);
    EXPECT_EQ(server.requests().size(), total);
    const std::optional<MapSnapshotter::Snapshot>& map = drawing.result();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->image.size(), cardSize);
    expectTilesShown(map->image, [](const TileKey&) { return true; });
    EXPECT_EQ(map->attribution, u"© OpenStreetMap contributors"_s);
    EXPECT_TRUE(map->tiled);
    const QPointF middle = map->point(amsterdam.center);
    EXPECT_NEAR(middle.x(), cardSize.width() / 2.0, 1e-6);
    EXPECT_NEAR(middle.y(), cardSize.height() / 2.0, 1e-6);
    EXPECT_TRUE(other.result());
}

TEST_F(TileMapSnapshotterTest, TilesComeFromTheDiskForAWeekThenFromTheServerAgain) {
    TileMapSnapshotter first = snapshotter();
    draw(first);
    const std::size_t fetched = server.requests().size();
    TileMapSnapshotter nextRun = snapshotter();
    const auto cached = draw(nextRun);
    ASSERT_TRUE(cached);
    expectTilesShown(cached->image, [](const TileKey&) { return true; });
    EXPECT_EQ(server.requests().size(), fetched) << "nothing asked again";

    now = now.addDays(8);
    server.close();
    const auto stale = draw(nextRun);
    ASSERT_TRUE(stale);
    expectTilesShown(stale->image, [](const TileKey&) { return true; });
    server.listen();
    draw(nextRun);
    EXPECT_EQ(server.requests().size(), 2 * fetched) << "asked again once stale";
}

TEST_F(TileMapSnapshotterTest, WithoutTilesTheGridStays) {
    const auto grid = GridMapSnapshotter::draw(amsterdam, cardSize);
    ASSERT_TRUE(grid);
    {
        TileMapSnapshotter off = snapshotter(false);
        const auto map = draw(off);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->image, grid->image);
        EXPECT_TRUE(map->attribution.isEmpty());
        EXPECT_FALSE(map->tiled);
        EXPECT_TRUE(server.requests().empty()) << "turned off, nothing asked";
    }
    // Refused, not a picture, or a picture of another size (which might
    // claim thousands of pixels a side in a few bytes, and is not decoded):
    // those tiles are left out and never kept, and each failure is logged
    // once however many maps meet it.
    LogCapture log("com.quorvandell.tavlin.places", QtWarningMsg);
    const TileKey refused = tiles[0].key, page = tiles[1].key, large = tiles[2].key;
    serve(refused, {.status = 429, .body = "Too many requests"});
    serve(page, {.body = "<html>Tile unavailable</html>"});
    QImage oversized(300, 300, QImage::Format_RGB32);
    oversized.fill(Qt::red);
    QByteArray oversizedPNG;
    QBuffer buffer(&oversizedPNG);
    ASSERT_TRUE(oversized.save(&buffer, "PNG"));
    serve(large, {.body = oversizedPNG});
    TileMapSnapshotter maps = snapshotter();
    const auto partly = draw(maps);
    ASSERT_TRUE(partly);
    expectTilesShown(partly->image,
                     [&](const TileKey& key) { return !(key == refused || key == page || key == large); });
    EXPECT_FALSE(partly->attribution.isEmpty());
    EXPECT_TRUE(partly->tiled);
    draw(maps);
    EXPECT_EQ(server.requests().size(), tiles.size() + 3) << "only the three missing tiles asked again";
    EXPECT_EQ(log.take(), (QStringList{u"Map tiles failed: HTTP status 429"_s,
                                       u"Map tiles failed: a tile is not a PNG picture of 256 × 256 pixels"_s}));

    server.close();
    QTemporaryDir empty;
    TileMapSnapshotter offline(http,
                               {.mapTiles = u"http://127.0.0.1:9/{z}/{x}/{y}.png"_s, .cacheFolder = empty.path()});
    const auto map = draw(offline);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->image, grid->image);
    EXPECT_TRUE(map->attribution.isEmpty());
    EXPECT_FALSE(map->tiled) << "offline: the grid alone";
}

// What a tile needs beside its image data (a few small chunks) is decoded;
// whatever could inflate, or outweighs that, is refused before a decoder
// sees it: text chunks are inflated as the header is read.
TEST(DecodedTile, ChunksThatCouldInflateOrOutweighATileAreRefused) {
    const QByteArray profile = qCompress(QColorSpace(QColorSpace::SRgb).iccProfile()).sliced(4);
    const struct {
        const char* name;
        QByteArray beside, after;
        bool decoded;
    } cases[] = {
        {"nothing beside", {}, {}, true},
        {"a few words", pngChunk("tEXt", QByteArray("Software\0tiles", 14)), {}, true},
        {"uncompressed international text", pngChunk("iTXt", QByteArray("Title\0\0\0en\0Titel\0Karte", 22)), {}, true},
        {"a small colour profile", pngChunk("iCCP", QByteArray("sRGB\0\0", 6) + profile), {}, true},
        {"compressed text, however little",
         pngChunk("zTXt", QByteArray("Comment\0\0", 9) + deflatedZeros(10)),
         {},
         false},
        {"compressed international text",
         pngChunk("iTXt", QByteArray("Title\0\1\0en\0\0", 12) + deflatedZeros(10)),
         {},
         false},
        {"international text cut short", pngChunk("iTXt", "Title"), {}, false},
        {"a colour profile beyond a small size",
         pngChunk("iCCP", QByteArray("big\0\0", 5) + deflatedZeros(std::size_t(8) << 20)),
         {},
         false},
        {"plain text outweighing the image",
         pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(20'000, 'a')),
         {},
         false},
        {"many empty chunks", pngChunk("leER", {}).repeated(2000), {}, false},
        {"bytes past the end", {}, QByteArray(20'000, '\0'), false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(decodedTile(zerosTile(tileRows, each.beside, each.after)).has_value(), each.decoded);
    }
}

// Tiles that would inflate far beyond what a tile needs: image data that
// holds more than its rows (one sent as a megabyte held 1.9 GB of zeros),
// or 200 compressed text chunks of 7 MB of zeros each in 1.4 MB (which
// froze the panel for half a minute at every showing). Each is refused
// without inflating it all, every time, and never kept.
TEST_F(TileMapSnapshotterTest, ATileThatInflatesBeyondATileIsRefusedAndNotKept) {
    const QByteArray text = pngChunk("zTXt", QByteArray("Comment\0\0", 9) + deflatedZeros(std::size_t(7) << 20));
    const struct {
        const char* name;
        QByteArray png;
    } bombs[] = {
        {"image data", zerosTile(std::size_t(64) << 20)},
        {"compressed text chunks", zerosTile(tileRows, text.repeated(200))},
    };
    const TileKey inflating = tiles[0].key;
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        LogCapture log("com.quorvandell.tavlin.places", QtWarningMsg);
        serve(inflating, {.body = bomb.png});
        const std::size_t asked = server.requestsTo(fixtureTilePath(inflating)).size();
        TileMapSnapshotter maps = snapshotter();
        for (int round = 0; round < 3; ++round) {
            const auto map = draw(maps);
            ASSERT_TRUE(map);
            expectTilesShown(map->image, [&](const TileKey& key) { return !(key == inflating); });
        }
        EXPECT_EQ(server.requestsTo(fixtureTilePath(inflating)).size() - asked, 3u)
            << "asked for each time: never kept";
        EXPECT_EQ(log.take(), QStringList{u"Map tiles failed: a tile is not a PNG picture of 256 × 256 pixels"_s});
    }
}

// One kept on disk by an earlier Tavlin, which kept what decoded, is
// refused as cheaply, goes, and is asked for again.
TEST_F(TileMapSnapshotterTest, AKeptTileThatHoldsMoreThanATileGoesAndIsAskedForAgain) {
    TileMapSnapshotter first = snapshotter();
    draw(first);
    const std::size_t fetched = server.requests().size();
    const TileKey spoilt = tiles[0].key;
    TileCache(cache.path())
        .store(spoilt, zerosTile(tileRows, pngChunk("zTXt", QByteArray("a\0\0", 3) + deflatedZeros(1 << 20))),
               now.addDays(30));
    TileMapSnapshotter nextRun = snapshotter();
    const auto map = draw(nextRun);
    ASSERT_TRUE(map);
    expectTilesShown(map->image, [](const TileKey&) { return true; });
    ASSERT_EQ(server.requests().size(), fetched + 1);
    EXPECT_EQ(server.requests().back().path, fixtureTilePath(spoilt));
    draw(nextRun);
    EXPECT_EQ(server.requests().size(), fetched + 1) << "the tile asked for again is kept";
}

// Tiles are decoded on a thread of their own: while one takes its time,
// the main loop goes on answering (here, the very timer that lets the
// decoding finish).
TEST_F(TileMapSnapshotterTest, TheMainLoopAnswersWhileATileIsDecoded) {
    QSemaphore letGo;
    std::atomic<int> decoding = 0, heldTooLong = 0, onTheMainThread = 0;
    TileMapSnapshotter maps(http, {.mapTiles = server.url("/tiles/").toString() + u"{z}/{x}/{y}.png"_s,
                                   .cacheFolder = cache.path(),
                                   .now = [this] { return now; },
                                   .decode =
                                       [&](QByteArrayView png) {
                                           if (QThread::currentThread() == QCoreApplication::instance()->thread())
                                               ++onTheMainThread;
                                           ++decoding;
                                           if (!letGo.tryAcquire(1, 3000)) ++heldTooLong;
                                           return decodedTile(png);
                                       }});
    const Task<std::optional<MapSnapshotter::Snapshot>> drawing = maps.snapshot(amsterdam, cardSize);
    ASSERT_TRUE(runMainLoopUntil([&] { return decoding > 0; }));
    bool answered = false;
    QTimer::singleShot(0, [&] {
        answered = true;
        letGo.release(int(tiles.size()));
    });
    ASSERT_TRUE(runMainLoopUntil([&] { return answered; }));
    const auto map = finishTask(drawing);
    ASSERT_TRUE(map && *map);
    expectTilesShown((*map)->image, [](const TileKey&) { return true; });
    EXPECT_EQ(heldTooLong, 0) << "the main loop waited for the decoding";
    EXPECT_EQ(onTheMainThread, 0);
}

}  // namespace
