#include "preferences/PreferencesView.h"

#include "preferences/ContentHeightReporter.h"
#include "preferences/GeneralTab.h"
#include "preferences/MCPTab.h"
#include "preferences/RemindersTab.h"
#include "preferences/SettingsTabSelection.h"
#include "rows/PlainScrollArea.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavlin::preferences {

namespace {

std::size_t indexOf(SettingsTab tab) { return static_cast<std::size_t>(tab); }

constexpr char kPagesName[] = "tavlin-settings-pages";

// The pages' stack is a plain pane to a screen reader, which passes over
// it: as a "layered pane" with no name it was read before every control.
QAccessibleInterface* pagesInterface(const QString&, QObject* object) {
    auto* pages = qobject_cast<QStackedWidget*>(object);
    if (pages && pages->objectName() == QLatin1StringView(kPagesName))
        return new QAccessibleWidget(pages, QAccessible::Pane);
    return nullptr;
}

}  // namespace

PreferencesView::PreferencesView(PreferencesServices services, SettingsTabSelection& selection,
                                 HeightCallback onContentHeightChange, QWidget* parent)
    : QWidget(parent),
      model_(std::move(services)),
      selection_(selection),
      onContentHeightChange_(std::move(onContentHeightChange)),
      pages_(new QStackedWidget(this)) {
    static const bool accessible = (QAccessible::installFactory(&pagesInterface), true);
    Q_UNUSED(accessible);
    pages_->setObjectName(QLatin1StringView(kPagesName));
    setFixedWidth(fixedWidth);
    // The window's own background, under every form.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    for (const SettingsTab tab : allSettingsTabs) {
        auto* area = new QScrollArea;
        rows::makePlainScrollArea(*area);
        // Tab goes to the page's controls, not to the unnamed area that holds them.
        area->setFocusPolicy(Qt::NoFocus);
        // Filed under the tab selected when the report arrives, which is the
        // one on screen.
        reporters_[indexOf(tab)] = new ContentHeightReporter(*area, [this](int height) {
            if (onContentHeightChange_) onContentHeightChange_(selection_.tab(), height);
        });
        pages_->addWidget(area);
        areas_[indexOf(tab)] = area;
    }
    connect(&selection_, &SettingsTabSelection::tabChanged, this, &PreferencesView::showSelectedTab);
    showSelectedTab();
}

PreferencesView::~PreferencesView() = default;

QWidget& PreferencesView::form(SettingsTab tab) {
    QScrollArea& area = *areas_[indexOf(tab)];
    if (!area.widget()) {
        QWidget* form = nullptr;
        switch (tab) {
        case SettingsTab::general: form = new GeneralTab(model_); break;
        case SettingsTab::reminders: form = new RemindersTab(model_); break;
        case SettingsTab::mcp: form = new MCPTab(model_); break;
        }
        // Never lower than it asks to be: a window too low for it (a small
        // screen, a large scale) scrolls the form rather than squeezing its
        // controls.
        form->setSizePolicy(form->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        rows::setPlainContent(area, form);
    }
    return *area.widget();
}

GeneralTab& PreferencesView::generalTab() { return static_cast<GeneralTab&>(form(SettingsTab::general)); }

RemindersTab& PreferencesView::remindersTab() { return static_cast<RemindersTab&>(form(SettingsTab::reminders)); }

MCPTab& PreferencesView::mcpTab() { return static_cast<MCPTab&>(form(SettingsTab::mcp)); }

QScrollArea& PreferencesView::scrollArea(SettingsTab tab) { return *areas_[indexOf(tab)]; }

int PreferencesView::contentHeight(SettingsTab tab) const { return reporters_[indexOf(tab)]->measure(); }

QSize PreferencesView::sizeHint() const {
    const QWidget* shown = static_cast<QScrollArea*>(pages_->currentWidget())->widget();
    return {fixedWidth, shown ? shown->sizeHint().height() : heightEstimate(selection_.tab())};
}

void PreferencesView::showEvent(QShowEvent* event) {
    model_.clearDefaultListIfHidden();
    QWidget::showEvent(event);
}

void PreferencesView::showSelectedTab() {
    const SettingsTab tab = selection_.tab();
    form(tab);
    pages_->setCurrentWidget(areas_[indexOf(tab)]);
}

}  // namespace tavlin::preferences
