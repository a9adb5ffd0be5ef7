#include "rows/ListSuggestions.h"

#include "rows/Contrast.h"
#include "rows/EditReminderRow.h"
#include "rows/Look.h"
#include "rows/Symbol.h"
#include "support/HeardAnnouncements.h"
#include "support/ImageContrast.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using tavlin::rows::ListSuggestions;
using tavlin::testing::mostContrast;
using Fill = ListSuggestions::Fill;

namespace {

QStringList numberedLists(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << u"List %1"_s.arg(i);
    return names;
}

// The view shown at a width, laid out.
struct Shown {
    explicit Shown(bool embedded, const QStringList& names, int selected = 0) : view(embedded) {
        view.setNames(names);
        view.setSelectedIndex(selected);
        view.resize(320, view.sizeHint().height());
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    int scrolled() const { return view.scrollArea()->verticalScrollBar()->value(); }
    // Row `index` as it lies in the scroll area's viewport now.
    QRect visibleRow(int index) const {
        const QRect row = view.rowRect(index);
        return {view.rowsView()->mapTo(view.scrollArea()->viewport(), row.topLeft()), row.size()};
    }
    bool fullyVisible(int index) const { return view.scrollArea()->viewport()->rect().contains(visibleRow(index)); }

    ListSuggestions view;
};

}  // namespace

TEST(ListSuggestions, TheFrameIsAtLeast40FloatingAndAtMostItsCap) {
    const std::tuple<int, bool, int> cases[] = {
        {0, false, 40},   {39, false, 40},  {100, false, 100}, {300, false, 260},
        {300, true, 160}, {150, true, 150}, {27, true, 27},    {0, true, 0},
    };
    for (const auto& [content, embedded, height] : cases)
        EXPECT_EQ(ListSuggestions::frameHeight(content, embedded), height) << content << " " << embedded;

    Shown empty(false, {});
    EXPECT_EQ(empty.view.scrollArea()->height(), 40);
    for (const bool embedded : {false, true}) {
        Shown one(embedded, numberedLists(1));
        EXPECT_EQ(one.view.scrollArea()->height(), std::max(one.view.contentHeight(), embedded ? 0 : 40))
            << embedded << ": no band under a single name in the edit row";
        Shown many(embedded, numberedLists(12));
        EXPECT_EQ(many.view.scrollArea()->height(), embedded ? 160 : 260) << embedded;
        EXPECT_GT(many.view.contentHeight(), many.view.scrollArea()->height());
        Shown two(embedded, numberedLists(2));
        EXPECT_EQ(two.view.scrollArea()->height(), two.view.contentHeight());
    }
}

TEST(ListSuggestions, TheFloatingLookHasItsTitleAndKeyHintsTheEmbeddedNone) {
    Shown floating(false, {u"Groceries"_s});
    QStringList texts;
    for (const QLabel* label : floating.view.findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, (QStringList{u"LISTS"_s, u"Return/Tab selects · ↑↓ moves · Esc keeps typing"_s}));
    // Floating rows are inset 8 from the sides; embedded ones are not.
    EXPECT_EQ(floating.view.rowRect(0).left(), 8);
    Shown embedded(true, {u"Groceries"_s});
    EXPECT_TRUE(embedded.view.findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(embedded.view.rowRect(0).left(), 0);
    EXPECT_EQ(embedded.view.rowRect(0).width(), embedded.view.rowsView()->width());
}

// Embedded, the names lie on the edit row as it paints itself (its tint):
// nothing of theirs fills the gaps between them with the palette's Base.
TEST(ListSuggestions, EmbeddedTheNamesLieOnTheRowAsItIsPainted) {
    struct TintedRow : QWidget {
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(10, 200, 10)); }
    } row;
    QPalette palette = row.palette();
    palette.setColor(QPalette::Base, QColor(0, 0, 255));
    row.setPalette(palette);
    // Inside the list's viewport, as the edit row is, the role is the Base.
    row.setBackgroundRole(QPalette::Base);
    auto* view = new ListSuggestions(true, &row);
    view->setNames({u"Groceries"_s, u"Work"_s});
    view->setSelectedIndex(0);
    row.resize(320, 120);
    view->resize(320, view->sizeHint().height());
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    const QRect second = view->rowRect(1);
    const QPoint gap = view->rowsView()->mapTo(&row, QPoint(second.center().x(), second.bottom()));
    EXPECT_EQ(row.grab().toImage().pixelColor(gap), QColor(10, 200, 10));
}

TEST(ListSuggestions, TheSelectionWinsOverTheHoverAndAnIndexOutOfRangeFillsNothing) {
    struct Case {
        int index;
        int selected;
        std::optional<int> hovered;
        Fill fill;
    };
    const Case cases[] = {
        {1, 1, 1, Fill::selection}, {1, 1, std::nullopt, Fill::selection}, {2, 1, 2, Fill::hover},
        {0, 1, 2, Fill::none},      {0, -1, std::nullopt, Fill::none},     {0, 3, std::nullopt, Fill::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListSuggestions::fill(c.index, c.selected, c.hovered), c.fill)
            << c.index << " " << c.selected << " " << c.hovered.value_or(-1);
}

TEST(ListSuggestions, ALeaveClearsTheHoverOnlyWhileItIsThatRows) {
    Shown shown(false, numberedLists(4));
    ListSuggestions& view = shown.view;
    view.pointerEntered(2);
    view.pointerEntered(3);  // before row 2's leave
    view.pointerLeft(2);
    EXPECT_EQ(view.hoveredIndex(), 3);
    view.pointerLeft(3);
    EXPECT_EQ(view.hoveredIndex(), std::nullopt);

    // The pointer itself.
    QWidget* rows = view.rowsView();
    QTest::mouseMove(rows, view.rowRect(1).center());
    EXPECT_EQ(view.hoveredIndex(), 1);
    QTest::mouseMove(rows, view.rowRect(2).center());
    EXPECT_EQ(view.hoveredIndex(), 2);
}

TEST(ListSuggestions, AClickAnywhereOnARowPicksItsNameAsGiven) {
    const QStringList names{u"Groceries"_s, u"Ärzte & Termine"_s, u"Work"_s};
    Shown shown(false, names);
    QStringList picked;
    shown.view.setOnPick([&](const QString& name) { picked << name; });
    const QRect row = shown.view.rowRect(1);
    // Between the name and its key, at the row's top edge, and its last pixel.
    for (const QPoint at :
         {QPoint(row.center().x() + 40, row.center().y()), QPoint(row.left() + 2, row.top()), row.bottomRight()})
        QTest::mouseClick(shown.view.rowsView(), Qt::LeftButton, {}, at);
    EXPECT_EQ(picked, (QStringList{names[1], names[1], names[1]}));
    // Pressed on one row and let go on another: no click.
    QTest::mousePress(shown.view.rowsView(), Qt::LeftButton, {}, shown.view.rowRect(0).center());
    QTest::mouseRelease(shown.view.rowsView(), Qt::LeftButton, {}, shown.view.rowRect(2).center());
    EXPECT_EQ(picked.size(), 3);
}

TEST(ListSuggestions, ANewSelectionComesIntoViewWithTheLeastScrolling) {
    // On first showing the selection is not scrolled to.
    Shown late(false, numberedLists(12), 9);
    EXPECT_EQ(late.scrolled(), 0);

    Shown shown(false, numberedLists(12));
    ListSuggestions& view = shown.view;
    ASSERT_FALSE(shown.fullyVisible(9));
    view.setSelectedIndex(9);
    EXPECT_TRUE(shown.fullyVisible(9));
    // Its bottom at the bottom: no further than needed.
    EXPECT_EQ(shown.visibleRow(9).bottom(), view.scrollArea()->viewport()->height() - 1);
    const int atNine = shown.scrolled();
    view.setSelectedIndex(8);
    EXPECT_EQ(shown.scrolled(), atNine) << "already in view";
    // Out of range: nothing moves.
    for (const int outside : {12, -1}) {
        view.setSelectedIndex(outside);
        EXPECT_EQ(shown.scrolled(), atNine) << outside;
    }
    view.setSelectedIndex(0);
    EXPECT_EQ(shown.visibleRow(0).top(), 0);
}

// The keyboard stays in the field, so a screen reader hears what is offered
// once the owner has set the names and the selection, and each move of the
// selection; nothing while the list is hidden or nothing changed.
TEST(ListSuggestions, WhatIsOfferedAndEachMoveAreSaid) {
    HeardAnnouncements announcements;
    const auto heard = [&] {
        QCoreApplication::processEvents();
        return announcements.take();
    };
    Shown shown(true, {u"Home"_s, u"Work"_s, u"Errands"_s});
    EXPECT_EQ(heard(), QStringList{u"Lists: Home, Work, Errands. Home, 1 of 3."_s});
    shown.view.setSelectedIndex(1);
    EXPECT_EQ(heard(), QStringList{u"Work, 2 of 3."_s});
    shown.view.setNames({u"Home"_s, u"Work"_s, u"Errands"_s});
    shown.view.setSelectedIndex(1);
    EXPECT_EQ(heard(), QStringList{});
    shown.view.setNames({u"Errands"_s});
    shown.view.setSelectedIndex(0);
    EXPECT_EQ(heard(), QStringList{u"Lists: Errands. Errands, 1 of 1."_s}) << "one saying for both";
    shown.view.hide();
    shown.view.setNames({u"Home"_s, u"Errands"_s});
    EXPECT_EQ(heard(), QStringList{});
}

// On the row the keyboard selected and on the one under the pointer, on the
// panel or inside an edited row, a list's "#key" reads at 4.5:1 on the row's
// fill and its symbol stands out by the 3:1 of a symbol, in the light and
// the dark look; so does the edited row's pencil on the row's tint.
TEST(ListSuggestions, TheKeyAndTheSymbolStandOutOnTheFilledRowsInEitherLook) {
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    const QPalette standard = fusion->standardPalette();
    // Large, so that the strokes cover whole pixels in their own colour.
    const QFont saved = QApplication::font();
    QFont large = saved;
    large.setPixelSize(40);
    QApplication::setFont(large);
    for (const auto& [scheme, palette] : {std::pair{"light", tavlin::rows::lightPalette(standard)},
                                          std::pair{"dark", tavlin::rows::darkPalette(standard)}})
        for (const bool embedded : {false, true}) {
            SCOPED_TRACE(::testing::Message() << scheme << (embedded ? ", in an edited row" : ", on the panel"));
            QWidget window;
            window.setPalette(palette);
            window.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&window);
            ListSuggestions* view = nullptr;
            tavlin::rows::EditReminderRow* edited = nullptr;
            const QStringList names{u"Work"_s, u"Home"_s};
            if (embedded) {
                edited = new tavlin::rows::EditReminderRow(&window);
                edited->setListSuggestions(names, 0);
                layout->addWidget(edited);
                view = edited->findChild<ListSuggestions*>();
                ASSERT_TRUE(view);
            } else {
                view = new ListSuggestions(false, &window);
                view->setNames(names);
                view->setSelectedIndex(0);
                layout->addWidget(view);
            }
            layout->addStretch();
            window.resize(900, 800);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            view->pointerEntered(1);
            QCoreApplication::processEvents();
            const QImage image = window.grab().toImage();
            const int side = tavlin::rows::symbolSide(tavlin::rows::font(tavlin::rows::TextStyle::body));
            for (const int index : {0, 1}) {
                SCOPED_TRACE(index == 0 ? "selected" : "under the pointer");
                const QRect row(view->rowsView()->mapTo(&window, view->rowRect(index).topLeft()),
                                view->rowRect(index).size());
                const QColor fill = image.pixelColor(row.left() + 3, row.center().y());
                const QRect symbol(row.left() + 8, row.top(), side, row.height());
                const QRect key(row.right() - row.width() / 3, row.top(), row.width() / 3 - 8, row.height());
                EXPECT_GE(mostContrast(image, key, fill), tavlin::rows::kTextContrast) << "the key";
                EXPECT_GE(mostContrast(image, symbol, fill), tavlin::rows::kControlContrast) << "the symbol";
            }
            if (edited) {
                for (const auto* symbol : edited->findChildren<tavlin::rows::SymbolView*>()) {
                    if (symbol->symbol() != tavlin::rows::Symbol::pencilCircle) continue;
                    const QRect pencil(symbol->mapTo(&window, QPoint()), symbol->size());
                    const QColor tint = image.pixelColor(pencil.left() - 2, pencil.center().y());
                    EXPECT_GE(mostContrast(image, pencil, tint), tavlin::rows::kControlContrast) << "the pencil";
                }
            }
        }
    QApplication::setFont(saved);
}
