#include "rows/EditReminderRow.h"
#include "rows/ElidedLabel.h"
#include "rows/ParseChips.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontDatabase>
#include <QLayout>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tavlin::rows;

// While a list is chosen the hint grows to its longest, and the chips beside
// it still say what the line will be saved as: each chip keeps its whole
// text where the row has room for it, and the hint has only what the chips
// leave, in each font the look is checked in and at each size (and, run
// again by CTest, at 1.5× and 2×).
TEST(EditReminderRow, TheChipsKeepTheirRoomBesideTheLongestHint) {
    const QFont saved = QApplication::font();
    const std::vector<ParseChip> chips{{Symbol::calendar, u"Wed 4 Mar, 14:00"_s},
                                       {Symbol::repeat, u"Every 2 weeks"_s},
                                       {Symbol::listBullet, u"Home Improvement"_s}};
    for (const QString& family : {u"DejaVu Sans"_s, u"Noto Sans"_s, u"Lato"_s}) {
        if (!QFontDatabase::hasFamily(family)) continue;
        for (const int points : {9, 11})
            for (const int width : {260, 360, 440, 600})
                for (const bool choosing : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << family.toStdString() << " " << points << " pt, " << width
                                                      << " wide" << (choosing ? ", choosing a list" : ""));
                    QFont font(family);
                    font.setPointSize(points);
                    QApplication::setFont(font);
                    EditReminderRow row;
                    auto* shown = new ParseChips;
                    shown->setChips(chips, ParseChips::Said::quietly);
                    row.setChips(shown);
                    row.setListSuggestions(choosing ? QStringList{u"Home"_s, u"Work"_s} : QStringList{}, 0);
                    row.resize(width, row.sizeHint().height());
                    row.show();
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
                    QCoreApplication::processEvents();

                    const QRect line = shown->parentWidget()->contentsRect();
                    const int natural = shown->sizeHint().width();
                    // Whole where the line has room beside the hint's gap; else
                    // all the line has before the hint gets a point.
                    const int gap = shown->parentWidget()->layout()->spacing();
                    EXPECT_EQ(shown->width(), std::min(natural, line.width() - gap));
                    const QRect hint = row.hint()->geometry();
                    if (hint.width() > 0) {
                        EXPECT_GT(hint.left(), shown->geometry().right()) << "the hint lies beside the chips";
                        EXPECT_LE(hint.right(), line.right());
                    }
                    if (natural + ParseChips::spacing * 4 + row.hint()->sizeHint().width() <= line.width()) {
                        EXPECT_EQ(row.hint()->text(), row.hint()->fullText()) << "whole where it fits";
                    }
                }
    }
    QApplication::setFont(saved);
}
