#include "store/PlaceResolver.h"

#include "parsing/ReminderEditing.h"
#include "parsing/WordSet.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "store/ContactPlace.h"
#include "store/ReminderStore.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavlin::store {

namespace {

// Alike apart from case, accents and the apostrophe's form.
QString nameKey(const QString& name) {
    QString straight = name;
    straight.replace(u'’', u'\'');
    return platform::trimmedWhitespaceAndNewlines(parsing::WordSet::fold(straight));
}

std::optional<ResolvedLocation> knownPlaceNamed(const std::vector<ResolvedLocation>& known, const QString& name) {
    const QString key = nameKey(name);
    const auto found = std::find_if(known.begin(), known.end(), [&](const ResolvedLocation& place) {
        const QString placeKey = nameKey(place.name);
        return !placeKey.isEmpty() && placeKey == key;
    });
    return found == known.end() ? std::nullopt : std::optional(*found);
}

std::optional<ResolvedLocation> knownPlaceHolding(const std::vector<ResolvedLocation>& known,
                                                  const QStringList& words) {
    for (const ResolvedLocation& place : known)
        for (const QString& word : words)
            if (platform::contains(place.name, word, platform::SearchOption::CaseInsensitive)) return place;
    return std::nullopt;
}

ResolvedLocation at(QString name, platform::GeoLocation location) {
    return {std::move(name), location.latitude, location.longitude, PlaceResolver::defaultRadius};
}

}  // namespace

PlaceResolver::PlaceResolver(platform::Contacts& contacts, platform::MapSearch& mapSearch, platform::Geocoder& geocoder,
                             const parsing::ParserVocabulary& vocabulary)
    : contacts_(contacts), mapSearch_(mapSearch), geocoder_(geocoder), vocabulary_(vocabulary) {}

std::vector<ResolvedLocation> PlaceResolver::knownPlaces(const ReminderStore* store) {
    std::vector<ResolvedLocation> places;
    if (!store) return places;
    for (const platform::Reminder& reminder : store->reminders()) {
        const std::optional<platform::StructuredLocation> location = parsing::ReminderEditing::alarmLocation(reminder);
        if (!location || !location->geoLocation) continue;
        places.push_back({location->title, location->geoLocation->latitude, location->geoLocation->longitude,
                          location->radius > 0 ? location->radius : defaultRadius});
    }
    return places;
}

std::optional<PlaceResolver::Kind> PlaceResolver::kindOf(const QString& name) const {
    const QString key = parsing::WordSet::fold(name);
    if (vocabulary_.homeSynonyms.containsFolded(key)) return Kind::home;
    if (vocabulary_.workSynonyms.containsFolded(key)) return Kind::work;
    return std::nullopt;
}

platform::Task<PlaceLookup> PlaceResolver::resolve(QString name, const ReminderStore* store) const {
    // Read before the first wait: the store may change while a service answers.
    const bool contactPlacesEnabled = store && store->settings().contactPlacesEnabled();
    const std::vector<ResolvedLocation> known = knownPlaces(store);
    // Built as named values: g++ 12 destroys an aggregate made in a co_return twice.
    PlaceLookup found;
    if (const std::optional<Kind> kind = kindOf(name)) {
        const parsing::WordSet& words = *kind == Kind::home ? vocabulary_.homeSynonyms : vocabulary_.workSynonyms;
        found.place = knownPlaceHolding(known, words.raw());
        if (found.place) co_return found;
        if (contactPlacesEnabled) {
            found = co_await ownCardPlace(*kind);
            if (found.place) co_return found;
        }
    } else if (contactPlacesEnabled) {
        found = co_await contactPlace(name);
        if (found.place) co_return found;
    }
    const bool failed = found.serviceFailed;
    found.place = knownPlaceNamed(known, name);
    if (found.place) {
        found.serviceFailed = false;
        co_return found;
    }
    found = co_await mapPlace(name);
    if (!found.place) found.serviceFailed = found.serviceFailed || failed;
    co_return found;
}

platform::Task<PlaceLookup> PlaceResolver::ownCardPlace(Kind kind) const {
    PlaceLookup none;
    if (!platform::mayReadContacts(contacts_.authorizationStatus())) co_return none;
    const std::optional<platform::Contact> card = contacts_.ownCard();
    if (!card) co_return none;
    const QString label = kind == Kind::home ? platform::Contacts::homeLabel() : platform::Contacts::workLabel();
    const auto address = std::find_if(card->postalAddresses.begin(), card->postalAddresses.end(),
                                      [&](const platform::LabeledPostalAddress& a) { return a.label == label; });
    if (address == card->postalAddresses.end()) co_return none;
    const QString word = kind == Kind::home ? u"Home"_s : u"Work"_s;
    QString mailing = address->address.mailingAddress();
    QString named = card->givenName.isEmpty() ? word : card->givenName + u"’s "_s + word;
    PlaceLookup found = co_await geocoded(std::move(mailing), std::move(named));
    co_return found;
}

// Only a name that picks out one contact: of two "Anna"s neither is meant.
std::vector<ContactPlace> PlaceResolver::onlyContactsPlaces(const QString& name) const {
    std::vector<ContactPlace> places = ContactPlace::search(name, contacts_);
    QSet<QString> contacts;
    for (const ContactPlace& place : places) contacts.insert(place.contactID);
    if (contacts.size() != 1) return {};
    return places;
}

bool PlaceResolver::geocodesContactFor(const QString& name, const ReminderStore* store) const {
    return store && store->settings().contactPlacesEnabled() && !kindOf(name) && !onlyContactsPlaces(name).empty();
}

platform::Task<PlaceLookup> PlaceResolver::contactPlace(QString name) const {
    const std::vector<ContactPlace> places = onlyContactsPlaces(name);
    if (places.empty()) {
        PlaceLookup none;
        co_return none;
    }
    QString address = places.front().address;
    QString named = places.front().name;
    PlaceLookup found = co_await geocoded(std::move(address), std::move(named));
    co_return found;
}

platform::Task<PlaceLookup> PlaceResolver::mapPlace(QString name) const {
    PlaceLookup found;
    std::vector<platform::Placemark> items;
    try {
        items = co_await mapSearch_.search(name);
        searchFailures_.succeeded();
    } catch (const platform::PlaceServiceError& error) {
        searchFailures_.failed(QString::fromUtf8(error.what()));
        found.serviceFailed = true;
    }
    if (!items.empty() && items.front().location)
        found.place = at(items.front().name.isEmpty() ? name : items.front().name, *items.front().location);
    co_return found;
}

platform::Task<PlaceLookup> PlaceResolver::geocoded(QString address, QString name) const {
    PlaceLookup found;
    std::vector<platform::Placemark> placemarks;
    try {
        placemarks = co_await geocoder_.geocodeAddress(address);
        geocodingFailures_.succeeded();
    } catch (const platform::PlaceServiceError& error) {
        geocodingFailures_.failed(QString::fromUtf8(error.what()));
        found.serviceFailed = true;
    }
    if (!placemarks.empty() && placemarks.front().location)
        found.place = at(std::move(name), *placemarks.front().location);
    co_return found;
}

}  // namespace tavlin::store
