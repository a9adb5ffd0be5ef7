// The rows' heights kept between openings of the panel.

#include "panel/widgets/RowHeights.h"

#include <gtest/gtest.h>
#include <QFont>

#include <limits>

using namespace Qt::StringLiterals;
using tavlin::panel::widgets::RowHeights;
using tavlin::rows::ReminderRowText;

namespace {

const ReminderRowText milk{.title = u"milk"_s, .hasSummary = true};

// Measured at 400 wide; its texts fit on their lines from 300 on.
RowHeights keptAt400() {
    RowHeights heights;
    heights.beginOpening();
    heights.keep(u"r1"_s, milk, QFont(), 400, {.height = 52, .sameFrom = 300});
    return heights;
}

TEST(RowHeights, AHeightHoldsForTheSameTextsFontAndLines) {
    QFont larger;
    larger.setPointSizeF(larger.pointSizeF() * 2);
    const struct {
        const char* what;
        QString id;
        ReminderRowText text;
        QFont font;
        int width;
        bool kept;
    } cases[] = {
        {"as measured", u"r1"_s, milk, QFont(), 400, true},
        {"wider, the same lines", u"r1"_s, milk, QFont(), 640, true},
        {"narrower, still the same lines", u"r1"_s, milk, QFont(), 300, true},
        {"too narrow for the same lines", u"r1"_s, milk, QFont(), 299, false},
        {"another row", u"r2"_s, milk, QFont(), 400, false},
        {"the title changed", u"r1"_s, {.title = u"milk and eggs"_s, .hasSummary = true}, QFont(), 400, false},
        {"notes added", u"r1"_s, {.title = u"milk"_s, .notes = u"2 l"_s, .hasSummary = true}, QFont(), 400, false},
        {"the summary gone", u"r1"_s, {.title = u"milk"_s}, QFont(), 400, false},
        {"a priority mark",
         u"r1"_s,
         {.priorityMark = u"!!"_s, .title = u"milk"_s, .hasSummary = true},
         QFont(),
         400,
         false},
        {"another font", u"r1"_s, milk, larger, 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RowHeights heights = keptAt400();
        const auto found = heights.find(c.id, c.text, c.font, c.width);
        EXPECT_EQ(found.has_value(), c.kept);
        if (found) {
            EXPECT_EQ(found->height, 52);
        }
    }
}

TEST(RowHeights, ARowOfLinesThatNeverFitHoldsForItsOwnWidthOnly) {
    RowHeights heights;
    heights.keep(u"r1"_s, milk, QFont(), 400, {.height = 90, .sameFrom = std::numeric_limits<double>::infinity()});
    EXPECT_TRUE(heights.find(u"r1"_s, milk, QFont(), 400));
    EXPECT_FALSE(heights.find(u"r1"_s, milk, QFont(), 800));
}

// Heights measured in another font are all dropped with it; heights no
// opening asked for since the last go at the next.
TEST(RowHeights, WhatTheLastOpeningDidNotAskForGoes) {
    RowHeights heights = keptAt400();
    heights.keep(u"r2"_s, milk, QFont(), 400, {.height = 52, .sameFrom = 300});
    heights.beginOpening();
    EXPECT_TRUE(heights.find(u"r1"_s, milk, QFont(), 400));  // r2 was deleted meanwhile
    heights.beginOpening();
    EXPECT_EQ(heights.size(), 1);
    EXPECT_TRUE(heights.find(u"r1"_s, milk, QFont(), 400));

    QFont larger;
    larger.setPointSizeF(larger.pointSizeF() * 2);
    heights.keep(u"r3"_s, milk, larger, 400, {.height = 80, .sameFrom = 500});
    EXPECT_EQ(heights.size(), 1);
    EXPECT_FALSE(heights.find(u"r1"_s, milk, QFont(), 400));
}

}  // namespace
