#include "panel/FieldActions.h"

#include "panel/Capture.h"
#include "panel/CaptureCandidates.h"
#include "panel/InlineEdit.h"
#include "panel/ListCompletion.h"
#include "panel/PanelList.h"
#include "panel/PanelTexts.h"
#include "panel/PlacePreviews.h"
#include "panel/RowSelection.h"
#include "panel/TypedLine.h"
#include "parsing/TaskSplitter.h"
#include "platform/core/Text.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace tavlin::panel {

FieldActions::FieldActions(Sources sources) : sources_(std::move(sources)) {
    Q_ASSERT(sources_.line && sources_.selection && sources_.edit && sources_.capture && sources_.places &&
             sources_.list && sources_.commitStore && sources_.listTitles && sources_.showsCapture && sources_.focus);
}

// The field's keys.

void FieldActions::handleFieldSubmit() {
    TypedLine& line = *sources_.line;
    const QStringList offered = refreshListSuggestions();
    switch (ListCompletion::returnTakes(line.query(), offered, line.listSuggestionIndex())) {
    case ListCompletion::ReturnTakes::offer: {
        // A name typed first ("#gro") is still to be followed by the line.
        const bool hasLine = ListCompletion::hasWordsBefore(line.query());
        pickListSuggestion();
        // With one name offered there was nothing to choose: the line goes on.
        if (offered.size() == 1 && hasLine) break;
        if (hasLine) endLineUnadded(ReturnDid::pickedList);
        return;
    }
    case ListCompletion::ReturnTakes::nothing: return endLineUnadded(ReturnDid::nothing);
    case ListCompletion::ReturnTakes::line: break;
    }
    // Return creates only what matches nothing; Ctrl+Return creates anyway.
    if (sources_.list->showsCreateRow()) return submit();
    endLineUnadded(ReturnDid::showedMatches);
}

void FieldActions::endLineUnadded(ReturnDid did) {
    TypedLine& line = *sources_.line;
    // A line without a title ("#groceries ") is still being written.
    const QString title = line.effectiveParsed().title;
    if (title.isEmpty()) return;
    // What is typed after it is a line of its own, as the Return meant.
    line.endLine();
    if (!sources_.announce) return;
    switch (did) {
    case ReturnDid::showedMatches:
        return sources_.announce(matchesShownAnnouncement(sources_.list->flatRowCount().reminders, title));
    case ReturnDid::pickedList:
    case ReturnDid::nothing: return sources_.announce(lineKeptAnnouncement(title));
    }
}

void FieldActions::handleFieldArrowDown() {
    if (listPickerOpen() && sources_.line->listArrowDown()) return;
    if (sources_.list->flatRows().empty()) return;
    RowSelection& selection = *sources_.selection;
    selection.setSelectedIndex(0);
    selection.setSelectedIndexes({0});
    selection.setSelectionAnchor(0);
    sources_.focus(FocusTarget::list);
}

void FieldActions::appendToQuery(const QString& text) { sources_.line->typed(sources_.line->query() + text); }

bool FieldActions::handleFieldArrowUp() { return listPickerOpen() && sources_.line->listArrowUp(); }

// An edit offers its own names, and a capture none.
bool FieldActions::listPickerOpen() const { return !sources_.edit->editingID() && !sources_.showsCapture(); }

QStringList FieldActions::refreshListSuggestions() const {
    return listPickerOpen() ? sources_.line->listSuggestions() : QStringList();
}

void FieldActions::pickListSuggestion() {
    if (const std::optional<QString> name =
            ListCompletion::highlighted(refreshListSuggestions(), sources_.line->listSuggestionIndex()))
        applyListSuggestion(*name);
}

void FieldActions::applyListSuggestion(const QString& listName) {
    if (sources_.line->applyListSuggestion(listName)) sources_.focus(FocusTarget::field);
}

// The commit of the line.

void FieldActions::submit() {
    TypedLine& line = *sources_.line;
    const QString text = line.trimmedQuery();
    if (parsing::TaskSplitter::split(text).size() >= 2) return commitParts();
    parsing::ParsedQuickAdd parsed = line.effectiveParsed();
    if (parsed.title.isEmpty()) return;
    const bool parsedByModel = line.smartParsed() && line.smartParsedQuery() == text;
    // The model reading this very line now is not asked again: the add waits
    // for that reading.
    std::optional<platform::Task<std::optional<parsing::ParsedQuickAdd>>> readingOut =
        parsedByModel ? std::nullopt : line.takeReadingOut(text);
    line.cancelSmartParse();
    std::optional<store::ResolvedLocation> resolved =
        resolvedPlace(parsed, sources_.places->locationPreviews(), sources_.places->locationRadiusOverrides());
    // The field empties before the reminder is added; the task has copies
    // of all it needs.
    clearField();
    platform::detach(createAndRefine(committingStore({text}, true), std::move(parsed), std::move(resolved),
                                     parsedByModel, text, std::move(readingOut)));
}

void FieldActions::commitParts() {
    TypedLine& line = *sources_.line;
    const ReadingContext context = line.readingContext();
    std::vector<PreparedPart> parts;
    for (const QString& part : parsing::TaskSplitter::split(line.trimmedQuery()))
        if (std::optional<PreparedPart> prepared =
                preparePart(part, line.smartPartResults(), sources_.places->locationPreviews(), context,
                            sources_.places->locationRadiusOverrides()))
            parts.push_back(std::move(*prepared));
    if (parts.empty()) return;
    // What lies past the most a line adds at once stays in the field, to
    // be added with the next Return.
    const QString leftOver = parsing::TaskSplitter::leftOver(line.trimmedQuery());
    line.cancelSmartParse();
    line.setSmartPartsInFlight({});
    clearField();
    QStringList texts;
    for (const PreparedPart& part : parts) texts << part.text;
    std::shared_ptr<CommitStore> store = committingStore(texts, true);
    if (!leftOver.isEmpty()) line.setQuery(leftOver);
    platform::detach(createPartsAndRefine(std::move(store), std::move(parts), context.listTitles));
}

std::shared_ptr<CommitStore> FieldActions::committingStore(QStringList texts, bool reported) const {
    struct Progress {
        QStringList added;  // identifiers
        QStringList refusedTexts;
        QStringList refusedTitles;
        qsizetype settled = 0;
    };
    const auto progress = std::make_shared<Progress>();
    const QPointer<TypedLine> line(sources_.line);
    const auto settled = [progress, line, count = texts.size(), announce = sources_.announce,
                          reason = sources_.refusalReason] {
        if (++progress->settled < count || progress->refusedTexts.isEmpty()) return;
        if (line) line->giveBack(progress->refusedTexts);
        if (announce) announce(refusedLinesAnnouncement(progress->refusedTitles, reason ? reason() : std::nullopt));
    };
    return reportingAdds(
        sources_.commitStore,
        [progress, settled, line, reported, select = sources_.selectReminders,
         announce = sources_.announce](const platform::Reminder& reminder) {
            if (reported) {
                progress->added.append(reminder.identifier);
                if (announce) announce(addedAnnouncement(reminder.title));
                if (line && line->query().isEmpty() && select) select(progress->added);
            }
            settled();
        },
        [progress, settled, texts](const parsing::ParsedQuickAdd& parsed) {
            // The adds run one after the other: this is the next text's.
            progress->refusedTexts << texts.value(progress->settled);
            progress->refusedTitles << parsed.title;
            settled();
        });
}

void FieldActions::clearField() {
    sources_.line->setQuery(QString());
    sources_.selection->clear();
    sources_.focus(FocusTarget::field);
}

// The capture's adds.

void FieldActions::addCaptureCandidate(const QUuid& id) {
    Capture& capture = *sources_.capture;
    const std::optional<CaptureCandidate> added = capture.take(id);
    if (!added) return;
    const bool last = capture.captureCandidates()->empty();
    if (added->parsed.title.isEmpty()) return;
    std::shared_ptr<CommitStore> store = committingStore({added->text}, false);
    platform::detach(createPartsAndRefine(std::move(store), titledParts({*added}), sources_.listTitles()));
    if (last) endCapture();
}

void FieldActions::createCapturedReminders() {
    Capture& capture = *sources_.capture;
    if (!capture.captureCandidates() || capture.captureCandidates()->empty()) return;
    // The rows go at once; the adds follow, one after the other.
    std::vector<PreparedPart> parts = titledParts(capture.takeAll());
    endCapture();
    QStringList texts;
    for (const PreparedPart& part : parts) texts << part.text;
    std::shared_ptr<CommitStore> store = committingStore(texts, false);
    platform::detach(createPartsAndRefine(std::move(store), std::move(parts), sources_.listTitles()));
}

void FieldActions::endCapture() {
    sources_.capture->setCaptureDone(true);
    sources_.focus(FocusTarget::field);
}

}  // namespace tavlin::panel
