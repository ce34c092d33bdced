/*
 * Works out a section header's label, button and screen reader texts from its inputs. Writing an
 * input property emits inputsChanged, which runs update(); that parses the status name, calls the
 * stateless compute() and publishes the result through layoutChanged. Being static, compute() can
 * also be called without an object.
 */
#include "ui/models/ProviderSectionHeaderLayout.h"

#include <QStringList>

namespace {
// Writes the six label fields together, so a status case cannot leave one of them behind. Only an
// unavailable reason asks for a second line.
void setLabel(ProviderSectionHeaderLayout::Layout& layout, const char* kind, const QString& text, const char* style,
              bool semibold, const char* role, int lines = 1)
{
    layout.labelKind = QString::fromLatin1(kind);
    layout.labelText = text;
    layout.labelTextStyle = QString::fromLatin1(style);
    layout.labelSemibold = semibold;
    layout.labelRole = QString::fromLatin1(role);
    layout.labelMaximumLines = lines;
}
}

ProviderSectionHeaderLayout::ProviderSectionHeaderLayout(QObject* parent) : QObject(parent)
{
    connect(this, &ProviderSectionHeaderLayout::inputsChanged, this, &ProviderSectionHeaderLayout::update);
    // Computes the layout for the default inputs, since no input signal has fired yet; the default
    // status gives a prominent "Add Key" button.
    update();
}

ProviderSectionHeaderLayout::Layout ProviderSectionHeaderLayout::compute(const QString& title, const QString& subtitle,
                                                                         const ProviderConnectionStatus& status,
                                                                         bool isExpanded, bool canToggle,
                                                                         bool hasAction)
{
    using K = ProviderConnectionStatus::Kind;
    Layout layout;
    // Stays in place for setupRequired and manage, which show a button and no label.
    layout.labelKind = QStringLiteral("none");
    switch (status.kind()) {
    case K::connected:
        setLabel(layout, "symbol", QStringLiteral("checkmark.circle.fill"), "caption", false, "ok");
        // hasAction matters only for connected and available: without it they keep their label and
        // lose the button.
        if (hasAction)
            layout.actionTitle = QStringLiteral("Key");
        break;
    case K::setupRequired:
        // Shown even without an action: the button is the provider's way in.
        layout.actionTitle = QStringLiteral("Add Key");
        layout.actionProminent = true;
        break;
    case K::onDevice: setLabel(layout, "text", QStringLiteral("On Device"), "caption2", true, "secondary"); break;
    case K::available:
        setLabel(layout, "text", QStringLiteral("Ready"), "caption2", true, "ok");
        if (hasAction)
            layout.actionTitle = QStringLiteral("Key");
        break;
    case K::manage:
        layout.actionTitle = QStringLiteral("Manage");
        layout.actionProminent = true;
        break;
    case K::unavailable: setLabel(layout, "text", status.reason(), "caption2", false, "orange", 2); break;
    }

    // An empty reason still takes its place: the name ends with the separator after the subtitle.
    layout.accessibleName = QStringList{title, subtitle, status.spokenWord()}.join(QStringLiteral(", "));
    // The toggle hint wins over the setup hint, so a collapsed section that needs setup and can
    // toggle says "Expand models". With neither, the description stays empty.
    if (canToggle)
        layout.accessibleDescription = isExpanded ? QStringLiteral("Collapse models") : QStringLiteral("Expand models");
    else if (status.kind() == K::setupRequired)
        layout.accessibleDescription = QStringLiteral("Opens provider setup");
    return layout;
}

void ProviderSectionHeaderLayout::update()
{
    // A status name that gives no value is treated as setupRequired, so the header still offers
    // "Add Key".
    const ProviderConnectionStatus status = ProviderConnectionStatus::fromName(m_status, m_statusReason)
                                                .value_or(ProviderConnectionStatus::setupRequired());
    const Layout next = compute(m_title, m_subtitle, status, m_isExpanded, m_canToggle, m_hasAction);
    // Compares the whole layout, so an input without visible effect, such as isExpanded while
    // canToggle is false, causes no signal.
    if (next == m_layout)
        return;
    m_layout = next;
    emit layoutChanged();
}
