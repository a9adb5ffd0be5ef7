#pragma once

#include "rows/CountSegment.h"

#include <QIcon>
#include <QImage>

#include <vector>

namespace tavlin::rows {

// The pictures of the reminder counts: the segments side by side in a pill,
// or stacked in the square a tray draws, and the tray's icons for when there
// are no counts to show. Colours and font follow the application palette and
// font; every segment is opaque, and a done count has a check before its
// digits. Main thread only.
class CountSegmentPainter {
public:
    // The segments side by side in one pill 16 px high, each as wide as its
    // digits (and check) and 13 px (at least 20), at any pixel ratio.
    static QImage pillImage(const std::vector<CountSegment>& segments, bool quiet, qreal devicePixelRatio);
    // The width of each segment of the pill, in logical pixels.
    static std::vector<qreal> segmentWidths(const std::vector<CountSegment>& segments);
    // The segments as rows of one rounded square `side` logical pixels wide,
    // for trays, which draw icons square: each row opaque, its digits as
    // large as it allows and at least 9 logical pixels tall (narrowed where
    // they are wide); only traySegments() of them. For a tray that may draw
    // it shrunk down to `leastSide` (when larger than 0), as many rows as fit
    // that, with digits that stay 9 pixels tall at it.
    static QImage trayImage(const std::vector<CountSegment>& segments, bool quiet, int side, qreal devicePixelRatio = 1,
                            int leastSide = 0);
    // The segments that a tray square `side` logical pixels wide has room
    // for with digits 9 pixels tall, in their order: where not all fit,
    // counts that are not zero before zeros, and of those the most urgent
    // (overdue, then open counts, then done ones).
    static std::vector<CountSegment> traySegments(const std::vector<CountSegment>& segments, int side);
    // The segments' tray pictures for a screen of `devicePixelRatio`: one
    // for each of the usual tray sizes up to 48 smaller than 64 pixels, each
    // reading shrunk to any size above the next smaller one (where a tray
    // that takes the nearest or the next larger picture shrinks it), and,
    // largest, the 16 px one 64 pixels wide (one count), whose digits stay 9
    // logical pixels tall shrunk to any size a tray draws.
    static QIcon trayIcon(const std::vector<CountSegment>& segments, bool quiet, qreal devicePixelRatio);
    // The theme's connect and warning icons, else drawings of ours in the
    // palette's text colour.
    static QIcon connectIcon();
    static QIcon warningIcon();
};

}  // namespace tavlin::rows
