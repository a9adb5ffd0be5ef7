#pragma once

#include "parsing/ParserVocabulary.h"
#include "platform/core/FailureLog.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/places/Contacts.h"
#include "platform/places/Geocoder.h"
#include "platform/places/MapSearch.h"
#include "store/ContactPlace.h"
#include "store/ResolvedLocation.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavlin::store {

class ReminderStore;

// What a lookup of a place name found: the place, or none; and, with none,
// whether a service it asked failed, so that the name may well be a place
// that could not be looked for.
struct PlaceLookup {
    std::optional<ResolvedLocation> place;
    bool serviceFailed = false;
};

// Turns a typed place name into coordinates, trying in turn:
// - for a home or work word, the places of earlier reminders whose title
//   holds such a word, then (with contact places on) the user's own card;
// - for any other name, with contact places on, the one contact of that
//   name, its address geocoded;
// - a place of an earlier reminder by the same name;
// - the map search.
// A step that fails or finds nothing falls through to the next. Main
// thread only.
class PlaceResolver {
public:
    static constexpr double defaultRadius = 100;  // metres

    // `vocabulary` gives the home and work words.
    PlaceResolver(platform::Contacts& contacts, platform::MapSearch& mapSearch, platform::Geocoder& geocoder,
                  const parsing::ParserVocabulary& vocabulary = parsing::ParserVocabulary::current());

    // No place when every step fails. Without a store there are no earlier
    // places and no contacts.
    platform::Task<PlaceLookup> resolve(QString name, const ReminderStore* store) const;

    // Whether a name no earlier place or contact knows is looked for on the
    // map: false while the map search is turned off.
    bool searchesTheMap() const { return !mapSearch_.isTurnedOff(); }

    // Whether resolving `name` would send a contact's address to the
    // geocoder: contact places on, and exactly one contact of that name.
    bool geocodesContactFor(const QString& name, const ReminderStore* store) const;

    // The place of each of the store's reminders whose first titled
    // location alarm has coordinates, in the store's order.
    static std::vector<ResolvedLocation> knownPlaces(const ReminderStore* store);

private:
    enum class Kind { home, work };

    platform::Task<PlaceLookup> ownCardPlace(Kind kind) const;
    platform::Task<PlaceLookup> contactPlace(QString name) const;
    // The places of the one contact `name` picks out; none when it picks
    // out none or several.
    std::vector<ContactPlace> onlyContactsPlaces(const QString& name) const;
    platform::Task<PlaceLookup> mapPlace(QString name) const;
    // The first place the geocoder finds for `address`, named `name`.
    platform::Task<PlaceLookup> geocoded(QString address, QString name) const;
    std::optional<Kind> kindOf(const QString& name) const;

    platform::Contacts& contacts_;
    platform::MapSearch& mapSearch_;
    platform::Geocoder& geocoder_;
    const parsing::ParserVocabulary& vocabulary_;
    // A lookup runs at each pause in typing: a service that fails says so once.
    mutable platform::FailureLog searchFailures_{lcPlaces(), QStringLiteral("Map search for a place")};
    mutable platform::FailureLog geocodingFailures_{lcPlaces(), QStringLiteral("Geocoding an address")};
};

}  // namespace tavlin::store
