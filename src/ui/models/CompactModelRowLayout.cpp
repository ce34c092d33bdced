/*
 * Turns a model row's title, description, badges and flags into the layout it displays. Each input
 * change recomputes the whole layout from the current inputs, and listeners hear of it only when
 * the result differs.
 */
#include "ui/models/CompactModelRowLayout.h"

#include "ui/models/ModelCatalogPresentation.h"

CompactModelRowLayout::CompactModelRowLayout(QObject* parent) : QObject(parent)
{
    connect(this, &CompactModelRowLayout::inputsChanged, this, &CompactModelRowLayout::update);
    // Fills the layout from the initial inputs, so it is valid before the first change.
    update();
}

CompactModelRowLayout::Layout CompactModelRowLayout::compute(const QString& title, const QString& description,
                                                             const QList<ModelCapability>& badges, bool selected,
                                                             bool subdued)
{
    Layout layout;
    layout.visibleBadges = badges.mid(0, maxVisibleBadges);
    layout.showsBadgeRow = !badges.isEmpty();
    layout.opacity = subdued ? 0.75 : 1.0;
    // A row both subdued and selected is still drawn at 0.75 opacity, but its summary is told
    // false for subdued.
    layout.accessibleName = ModelCatalogPresentation::accessibilitySummary(title, description, badges, selected,
                                                                           subdued && !selected, false);
    return layout;
}

QStringList CompactModelRowLayout::visibleBadges() const
{
    QStringList raws;
    for (ModelCapability badge : m_layout.visibleBadges)
        raws.append(rawValue(badge));
    return raws;
}

void CompactModelRowLayout::update()
{
    QList<ModelCapability> badges;
    for (const QString& raw : std::as_const(m_badges)) {
        // Unrecognised raw values are dropped here, so they neither use up a visible badge slot
        // nor make the badge row show.
        if (const auto badge = modelCapabilityFromRawValue(raw))
            badges.append(*badge);
    }
    const Layout next = compute(m_title, m_description, badges, m_selected, m_subdued);
    if (next == m_layout)
        return;
    m_layout = next;
    emit layoutChanged();
}
