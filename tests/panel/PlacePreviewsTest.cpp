// The place previews as the panel holds them: requests that stay the same
// look nothing up again, a name the line drops takes its preview and its
// chosen radius with it, and only a distance is taken as a radius.

#include "panel/PlacePreviews.h"

#include "panel/LocationPreviewLookup.h"

#include "store/ReminderStoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace tavlin::panel;

namespace {

class PlacePreviewsTest : public ReminderStoreFixture {
protected:
    void SetUp() override { previews = made(); }

    std::unique_ptr<PlacePreviews> made() {
        if (!store) startedStore();
        return std::make_unique<PlacePreviews>(*store, clock, [] { return QSize(408, 130); });
    }
    // The lookups settle: each unscripted name is kept as failed.
    void settle() { advance(locationLookupPause); }

    std::unique_ptr<PlacePreviews> previews;
};

}  // namespace

TEST_F(PlacePreviewsTest, ANameTheLineDropsTakesItsPreviewAndRadiusAndTheSameRequestsLookNothingUp) {
    PlacePreviews& places = *previews;
    places.follow({{.name = u"gym"_s}, {.name = u"park"_s}});
    settle();
    ASSERT_EQ(places.locationPreviews().size(), 2u);
    EXPECT_TRUE(places.locationPreviews().at(u"gym"_s).failed);
    const qsizetype asked = geography.queries.size();

    places.setLocationRadiusOverride(u"gym"_s, 250);
    places.setLocationRadiusOverride(u"park"_s, 80);
    places.follow({{.name = u"gym"_s}, {.name = u"park"_s}});
    settle();
    EXPECT_EQ(geography.queries.size(), asked) << "nothing new to look up";

    places.follow({{.name = u"park"_s}});
    EXPECT_EQ(places.locationRadiusOverrides(), (std::map<QString, double>{{u"park"_s, 80}}));
    EXPECT_FALSE(places.locationPreviews().contains(u"gym"_s));
    EXPECT_TRUE(places.locationPreviews().contains(u"park"_s));

    places.follow({});
    EXPECT_TRUE(places.locationPreviews().empty());
    EXPECT_TRUE(places.locationRadiusOverrides().empty());
}

// A contact's address goes to the public geocoder only for a name the
// typing has stopped on: a pause at "Bea" while "Beatrix" is typed gives
// Bea's address to no one.
TEST_F(PlacePreviewsTest, AContactsAddressIsGeocodedOnlyOnceTypingStopsOnItsName) {
    store->settings().setContactPlacesEnabled(true);
    contacts.contacts = {{.identifier = u"bea"_s,
                          .givenName = u"Bea"_s,
                          .postalAddresses = {{.identifier = u"0"_s,
                                               .label = tavlin::platform::Contacts::homeLabel(),
                                               .address = {.street = u"Dam 1"_s, .city = u"Amsterdam"_s}}}}};
    PlacePreviews& places = *previews;
    places.follow({{.name = u"Bea"_s}});
    settle();
    EXPECT_TRUE(geography.queries.isEmpty()) << "a pause is no stop";
    places.follow({{.name = u"Beatrix"_s}});
    advance(contactLookupPause);
    EXPECT_EQ(geography.queries, QStringList{u"Beatrix"_s}) << "no contact of that name: the map at the pause";

    places.follow({{.name = u"Bea"_s}});
    advance(contactLookupPause);
    ASSERT_EQ(geography.queries.size(), 3);
    EXPECT_TRUE(geography.queries[1].startsWith(u"Dam 1"_s)) << "the typing stopped on Bea";
}

TEST_F(PlacePreviewsTest, OnlyADistanceIsTakenAsARadius) {
    PlacePreviews& places = *previews;
    for (const double radius :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(radius);
        places.setLocationRadiusOverride(u"gym"_s, radius);
        EXPECT_TRUE(places.locationRadiusOverrides().empty());
    }
    places.setLocationRadiusOverride(u"gym"_s, 0.5);
    EXPECT_EQ(places.locationRadiusOverrides(), (std::map<QString, double>{{u"gym"_s, 0.5}}));
}

TEST_F(PlacePreviewsTest, PreviewsGoneBeforeTheirLookupWriteNothing) {
    std::unique_ptr<PlacePreviews> gone = made();
    gone->follow({{.name = u"gym"_s}});
    gone.reset();
    settle();
    EXPECT_TRUE(geography.queries.isEmpty()) << "the pause ended with the previews";
}
