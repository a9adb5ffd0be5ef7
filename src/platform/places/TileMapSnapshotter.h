#pragma once

#include "platform/core/Clock.h"
#include "platform/core/FailureLog.h"
#include "platform/core/Log.h"
#include "platform/net/HTTPClient.h"
#include "platform/places/MapSnapshotter.h"
#include "platform/places/MapTiles.h"
#include "platform/places/TileCache.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavlin::platform {

// Maps drawn from a tile server's tiles (OpenStreetMap's, or any with the
// same numbering): the tiles that cover the region at the picture's scale,
// from the disk cache or the server (two requests open at most, for all
// maps together), stitched over
// the plain grid, with the map's attribution for whoever shows it. Where tiles
// cannot be had (off, offline, refused, not pictures) the grid shows.
class TileMapSnapshotter final : public MapSnapshotter {
public:
    static constexpr int connections = 2;
    static constexpr int maximumZoom = 19;
    static constexpr int tilePixels = 256;  // a tile's side
    static constexpr QStringView attribution = u"© OpenStreetMap contributors";

    // Reads a tile's picture; called on a thread of its own.
    using Decoder = std::function<std::optional<QImage>(QByteArrayView png)>;

    struct Options {
        QString mapTiles;  // the tiles' address, with {z}, {x} and {y}
        bool enabled = true;
        QString cacheFolder;             // none: TileCache::standardFolder(mapTiles)
        std::function<QDateTime()> now;  // none: the system's clock
        Decoder decode;                  // none: decodedTile
    };

    TileMapSnapshotter(HTTPClient& http, Options options);

    Task<std::optional<Snapshot>> snapshot(MapRegion region, QSize size) override;

    // The requests open, and those waiting for one of them to end.
    class Connections;

private:
    Task<std::optional<QImage>> tile(TileKey key);
    Task<std::optional<QImage>> keptTile(TileKey key, std::optional<QByteArray> png);

    HTTPClient& http_;
    Options options_;
    TileCache cache_;
    std::shared_ptr<Connections> connections_;
    FailureLog failures_{lcPlaces(), QStringLiteral("Map tiles")};
};

// The picture a tile server sent, when it is a PNG of a tile's size that
// holds no more than a tile needs, and decodes.
std::optional<QImage> decodedTile(QByteArrayView bytes);

}  // namespace tavlin::platform
