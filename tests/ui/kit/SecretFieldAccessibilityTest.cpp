/*
 * Reads a QuorSecretField the way an accessibility client would and checks that only mask
 * characters come out. The fixture turns accessibility on, loads a small window with one field,
 * and read() copies what the field's accessible interface reports into a plain struct.
 * expectMasked then compares that reading with the secret's length. One test sets the text as a
 * property, the other types it key by key, and both also confirm that the field itself still holds
 * the real text.
 */
#include "KitWindow.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
// What a screen reader (or any other client of the accessibility bus) reads of a secret field.
struct AccessibleReading {
    QAccessible::Role role = QAccessible::NoRole;
    bool password = false;
    bool focusable = false;
    QString name;
    QString value;
    QString text;
    // Stays at -1 when there is no text interface, so that a missing interface cannot pass for an
    // empty field, whose count is 0.
    int characterCount = -1;
};

class SecretFieldAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As when a screen reader is running: the text input then declares itself password text.
        QAccessible::setActive(true);
        ASSERT_TRUE(kit.show(R"(
            import QtQuick
            import Quorspan.Kit
            Window {
                width: 320; height: 80; visible: true
                QuorSecretField { objectName: "secret"; width: 300; Accessible.name: "Paste API key" }
            }
        )")) << kit.errors.toStdString();
        window = kit.window.get();
        field = window->findChild<QQuickItem*>(QStringLiteral("secret"));
        ASSERT_TRUE(field);
    }
    void TearDown() override
    {
        // The window goes first, while accessibility is still active, and the window and field
        // pointers dangle from here on.
        kit.reset();
        QAccessible::setActive(false);
    }

    AccessibleReading read() const
    {
        AccessibleReading reading;
        // Qt keeps ownership of the interface, so it is not deleted here. If there is none, the
        // default reading is returned and its NoRole fails the role check in expectMasked.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        if (!iface)
            return reading;
        reading.role = iface->role();
        reading.password = iface->state().passwordEdit;
        reading.focusable = iface->state().focusable;
        reading.name = iface->text(QAccessible::Name);
        reading.value = iface->text(QAccessible::Value);
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            reading.characterCount = text->characterCount();
            reading.text = text->text(0, text->characterCount());
        }
        return reading;
    }

    KitWindow kit;
    // Both pointers are borrowed from the window that kit owns.
    QQuickWindow* window = nullptr;
    QQuickItem* field = nullptr;
};

void expectMasked(const AccessibleReading& reading, const QString& secret, QChar mask)
{
    EXPECT_EQ(reading.role, QAccessible::EditableText);
    EXPECT_TRUE(reading.password);
    EXPECT_TRUE(reading.focusable);
    EXPECT_EQ(reading.name, QStringLiteral("Paste API key"));
    // One mask character per UTF-16 unit of the secret: abc123 gives six, and the empty secret
    // gives an empty string.
    const QString masked = QString(secret.size(), mask);
    EXPECT_EQ(reading.value, masked) << reading.value.toStdString();
    EXPECT_EQ(reading.text, masked) << reading.text.toStdString();
    EXPECT_EQ(reading.characterCount, secret.size());
}
}

TEST_F(SecretFieldAccessibilityTest, TheBusHearsOnlyMaskCharactersWhateverTheSecretHolds)
{
    // Taken from the field, so the test does not depend on which mask character the style uses.
    const QChar mask = field->property("passwordCharacter").toString().at(0);
    struct Case {
        const char* what;
        QString secret;
    };
    const Case cases[] = {
        {"nothing yet", QString()},
        {"a short key", QStringLiteral("abc123")},
        {"a provider key", QStringLiteral("sk-proj-4f9Qz0LwX7e2Rk1mN8bV5cT3yH6uJ0aS")},
        {"non-ASCII", QStringLiteral("cl\u00e9-\u043a\u043b\u044e\u0447")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->setProperty("text", c.secret);
        expectMasked(read(), c.secret, mask);
        // The secret itself stays the field's text for the view model to save.
        EXPECT_EQ(field->property("text").toString(), c.secret);
    }
}

TEST_F(SecretFieldAccessibilityTest, TypedKeyStaysOutOfTheAccessibleText)
{
    field->forceActiveFocus();
    // Key events go to the window's focus item, so typing before the focus has arrived would lose
    // characters.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return field->hasActiveFocus(); }));
    for (char key : std::string("abc123"))
        QTest::keyClick(window, key);
    // Confirms that the keys reached the field; an empty field would make the mask checks
    // meaningless.
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("abc123"));
    expectMasked(read(), QStringLiteral("abc123"), field->property("passwordCharacter").toString().at(0));
    QTest::keyClick(window, Qt::Key_Backspace);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("abc12"));
    // The accessible value follows an edit: six characters less one leaves five masks.
    EXPECT_EQ(read().value, QString(5, field->property("passwordCharacter").toString().at(0)));
}
