/*
 * Flattens the accessibility tree of a page shown in a real window into role and name pairs, then
 * checks it from both sides: expected elements are looked up in it, and each visible text item's
 * string must occur in some element's name. The fixture turns accessibility on before the window
 * is made and off after it is gone.
 */
#include "KitWindow.h"
#include "QuorThemeFixture.h"

#include <QAccessible>
#include <QQuickItem>
#include <algorithm>

namespace {
// Holds copies of what an element reported, so the checks need no live interface.
struct Node {
    QAccessible::Role role;
    QString name;
};

// What a screen reader finds of a list page built from the kit's header, section header, row and
// footer.
class KitAccessibilityTest : public QuorThemeTest {
protected:
    void SetUp() override
    {
        QuorThemeTest::SetUp();
        QAccessible::setActive(true);
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a window that was never made.
        ASSERT_TRUE(kit.show(R"(
            import QtQuick
            import Quorspan.Kit
            Window {
                width: 480; height: 400; visible: true
                QuorListScreen {
                    anchors.fill: parent
                    title: "Providers & API Keys"
                    Column {
                        width: parent.width
                        QuorSectionHeader { width: parent.width; title: "Custom OpenAI-Compatible"; trailing: "2 models" }
                        QuorNavigationRow { width: parent.width; title: "General"; subtitle: "Language"; value: "On" }
                        QuorFooterText { width: parent.width; text: "Currently http://127.0.0.1:8080/v1" }
                    }
                }
            }
        )")) << kit.errors.toStdString();
    }
    void TearDown() override
    {
        kit.reset();
        QAccessible::setActive(false);
        QuorThemeTest::TearDown();
    }

    // Lists a parent before its children. A null child ends its branch, and the depth limit stops
    // the recursion should the tree be very deep or loop back on itself.
    static void collect(QAccessibleInterface* iface, QList<Node>& nodes, int depth = 0)
    {
        if (!iface || depth > 40)
            return;
        nodes.append({iface->role(), iface->text(QAccessible::Name)});
        for (int i = 0; i < iface->childCount(); ++i)
            collect(iface->child(i), nodes, depth + 1);
    }
    QList<Node> tree() const
    {
        QList<Node> nodes;
        collect(QAccessible::queryAccessibleInterface(kit.window.get()), nodes);
        return nodes;
    }
    // Both role and name must match exactly, so the right text under the wrong role does not
    // count.
    static bool has(const QList<Node>& nodes, QAccessible::Role role, const QString& name)
    {
        return std::any_of(nodes.begin(), nodes.end(), [&](const Node& n) { return n.role == role && n.name == name; });
    }

    KitWindow kit;
};
}

TEST_F(KitAccessibilityTest, EveryShownTextIsOnTheAccessibilityTree)
{
    const QList<Node> nodes = tree();
    EXPECT_TRUE(has(nodes, QAccessible::Heading, QStringLiteral("Providers & API Keys")));
    EXPECT_TRUE(has(nodes, QAccessible::Heading, QStringLiteral("Custom OpenAI-Compatible, 2 models")));
    // The row is heard as one button: title, subtitle and value are joined in that order with
    // commas.
    EXPECT_TRUE(has(nodes, QAccessible::Button, QStringLiteral("General, Language, On")));
    EXPECT_TRUE(has(nodes, QAccessible::StaticText, QStringLiteral("Currently http://127.0.0.1:8080/v1")));

    // Whatever text is drawn is heard, on its own or as part of the element that holds it.
    for (QQuickItem* item : kit.window->contentItem()->findChildren<QQuickItem*>()) {
        const QString text = item->property("text").toString();
        // Items without a text property yield an empty string and are skipped, as are hidden ones.
        if (!item->inherits("QQuickText") || text.isEmpty() || !item->isVisible())
            continue;
        SCOPED_TRACE(text.toStdString());
        // Contains rather than equals, because "Language" is only heard inside "General, Language,
        // On".
        EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [&](const Node& n) { return n.name.contains(text); }));
    }
}
