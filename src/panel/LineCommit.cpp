#include "panel/LineCommit.h"

namespace tavlin::panel {

std::shared_ptr<CommitStore> commitStoreOver(store::ReminderStore& store) { return store::QuickAdd::over(store); }

namespace {

class ReportingStore final : public CommitStore {
public:
    ReportingStore(std::shared_ptr<CommitStore> store, std::function<void(const platform::Reminder&)> added,
                   std::function<void(const parsing::ParsedQuickAdd&)> refused)
        : store_(std::move(store)), added_(std::move(added)), refused_(std::move(refused)) {}

    QStringList listTitles() const override { return store_->listTitles(); }
    platform::Task<std::optional<platform::Reminder>> add(parsing::ParsedQuickAdd parsed,
                                                          std::optional<store::ResolvedLocation> place) override {
        const parsing::ParsedQuickAdd asked = parsed;
        std::optional<platform::Reminder> added = co_await store_->add(std::move(parsed), std::move(place));
        if (added && added_) added_(*added);
        if (!added && refused_) refused_(asked);
        co_return added;
    }
    std::optional<platform::Reminder> saved(const QString& identifier) const override {
        return store_->saved(identifier);
    }
    platform::Task<store::ReminderStore::UpdateOutcome> update(parsing::ParsedQuickAdd parsed,
                                                               platform::Reminder reminder,
                                                               std::optional<store::ResolvedLocation> place) override {
        return store_->update(std::move(parsed), std::move(reminder), std::move(place));
    }

private:
    std::shared_ptr<CommitStore> store_;
    std::function<void(const platform::Reminder&)> added_;
    std::function<void(const parsing::ParsedQuickAdd&)> refused_;
};

}  // namespace

std::shared_ptr<CommitStore> reportingAdds(std::shared_ptr<CommitStore> store,
                                           std::function<void(const platform::Reminder& reminder)> added,
                                           std::function<void(const parsing::ParsedQuickAdd& parsed)> refused) {
    return std::make_shared<ReportingStore>(std::move(store), std::move(added), std::move(refused));
}

std::optional<store::ResolvedLocation> resolvedPlace(const parsing::ParsedQuickAdd& parsed,
                                                     const LocationPreviews& previews,
                                                     const RadiusOverrides& radiusOverrides) {
    if (!parsed.locationName) return std::nullopt;
    const QString& name = *parsed.locationName;
    const auto found = previews.find(name);
    if (found == previews.end() || !found->second.resolved) return std::nullopt;
    store::ResolvedLocation place = *found->second.resolved;
    const auto chosen = radiusOverrides.find(name);
    place.radius = chosen != radiusOverrides.end() ? chosen->second : parsed.locationRadius.value_or(place.radius);
    return place;
}

std::optional<PreparedPart> preparePart(const QString& part, const PartResults& partResults,
                                        const LocationPreviews& previews, const ReadingContext& context,
                                        const RadiusOverrides& radiusOverrides) {
    const auto found = partResults.find(part);
    const bool modelRuled = found != partResults.end();
    parsing::ParsedQuickAdd parsed = modelRuled && found->second ? *found->second : context.ruleReading(part);
    if (parsed.title.isEmpty()) return std::nullopt;
    std::optional<store::ResolvedLocation> resolved = resolvedPlace(parsed, previews, radiusOverrides);
    return PreparedPart{
        .text = part, .parsed = std::move(parsed), .resolved = std::move(resolved), .modelRuled = modelRuled};
}

platform::Task<> createPartsAndRefine(std::shared_ptr<CommitStore> store, std::vector<PreparedPart> parts,
                                      QStringList listTitles) {
    return store::QuickAdd::addAndRefine(std::move(store), std::move(parts), std::move(listTitles));
}

platform::Task<> createAndRefine(std::shared_ptr<CommitStore> store, parsing::ParsedQuickAdd parsed,
                                 std::optional<store::ResolvedLocation> resolved, bool modelRuled, QString text,
                                 std::optional<platform::Task<std::optional<parsing::ParsedQuickAdd>>> readingOut) {
    PreparedPart entry{.text = std::move(text),
                       .parsed = std::move(parsed),
                       .resolved = std::move(resolved),
                       .modelRuled = modelRuled};
    if (readingOut) return store::QuickAdd::addAndApply(std::move(store), std::move(entry), std::move(*readingOut));
    return store::QuickAdd::addAndRefine(std::move(store), std::move(entry));
}

}  // namespace tavlin::panel
