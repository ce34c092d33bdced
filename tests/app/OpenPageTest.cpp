/*
 * Checks the route from the `--open` switch to a page on screen: reading the arguments, finding
 * the page's address by name, and loading the main window with that address on its stack. The
 * early tests take these steps one at a time, one of them in the real program as a separate
 * process. The later ones share a helper that opens a registered page over a live engine, waits
 * for its content and then runs the test's own checks.
 */
#include "app/AppStartup.h"
#include "AppWindowStores.h"
#include "TestSupport.h"
#include "ui/models/ActiveAgentEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <functional>

TEST(OpenPage, ReadsTheNameAfterTheSwitch)
{
    struct Case {
        QStringList arguments;
        bool requested;
        QString name;
    };
    // Covers both spellings of the switch. The last case keeps a switch without a name apart from
    // no switch at all: requested is true and the name is empty.
    const Case cases[] = {
        {{"quorspan"}, false, {}},
        {{"quorspan", "--open", "providers"}, true, "providers"},
        {{"quorspan", "--open=legal-documents"}, true, "legal-documents"},
        {{"quorspan", "--open"}, true, {}},
    };
    for (const Case& c : cases) {
        const AppStartup::OpenRequest request = AppStartup::openRequest(c.arguments);
        EXPECT_EQ(request.requested, c.requested) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.name, c.name) << c.arguments.join(' ').toStdString();
    }
}

TEST(OpenPage, ARegisteredPageIsShownOnTheMainWindowsStack)
{
    // The page is written at run time, so the test relies on the registration alone and not on a
    // page built into the application.
    const QString path = QDir(TestSupport::processRoot()).filePath(QStringLiteral("TestPage.qml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nItem { objectName: \"registeredTestPage\" }\n");
    file.close();
    AppStartup::registerOpenablePage(QStringLiteral("test-page"), QUrl::fromLocalFile(path));

    const std::optional<QUrl> url = AppStartup::openablePageUrl(QStringLiteral("test-page"));
    // Has to be fatal, because the address is dereferenced when the window is loaded.
    ASSERT_TRUE(url);
    EXPECT_FALSE(AppStartup::openablePageUrl(QStringLiteral("no-such-page")));

    AppWindowStores stores;
    RootState root(stores.engineFactory(), &stores.prefs);
    QQmlApplicationEngine engine;
    AppStartup::configureEngine(engine);
    AppStartup::loadMainWindow(engine, root, *url);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    auto* stack = window->findChild<QQuickItem*>(QStringLiteral("pageStack"));
    ASSERT_NE(stack, nullptr);
    // Polls the stack, as the page may become current some time after the window has loaded.
    ASSERT_TRUE(TestSupport::spinUntil([&] {
        auto* current = stack->property("currentItem").value<QQuickItem*>();
        return current && current->objectName() == QLatin1String("registeredTestPage");
    }));
}

TEST(OpenPage, AnUnknownNameExitsWithAnErrorNamingIt)
{
    QProcess app;
    // Keeps standard error apart from standard output, so the message is found just where an error
    // belongs.
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start(QStringLiteral(QUORSPAN_APP_BINARY), {QStringLiteral("--open"), QStringLiteral("no-such-page")});
    ASSERT_TRUE(app.waitForFinished(30000));
    // The name is expected inside quotation marks, so a message that merely fails without naming
    // the page does not pass.
    EXPECT_NE(app.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(app.readAllStandardError()).contains(QLatin1String("\"no-such-page\"")));
}

namespace {
// The item named `name` among the visual descendants of `item` (items a Repeater makes are not
// QObject children).
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    // Depth first, starting with the item itself; the first match wins, and null means that no
    // item has the name.
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// Opens the registered page `name` on its own over the application's engine (which the page's
// first read builds), waits until `ready` holds for the page, then hands it to `check`.
void openOnItsOwn(const QString& name, const std::function<bool(QQuickItem*)>& ready,
                  const std::function<void(QQuickItem*, RootState&)>& check)
{
    // Returns nothing because the fatal assertions of GoogleTest can be used only in functions
    // that return void.
    const std::optional<QUrl> url = AppStartup::openablePageUrl(name);
    ASSERT_TRUE(url);
    AppWindowStores stores;
    RootState root(stores.engineFactory(), &stores.prefs);
    // Set before the window loads, since the page may ask for the engine while it is being
    // created.
    ActiveAgentEngine::setSource([&root] { return root.engine(); });
    {
        // This scope ends the page and its QML engine while the source and the root state are
        // still in place.
        QQmlApplicationEngine engine;
        AppStartup::configureEngine(engine);
        AppStartup::loadMainWindow(engine, root, *url);
        ASSERT_EQ(engine.rootObjects().size(), 1);
        auto* stack = engine.rootObjects().first()->findChild<QQuickItem*>(QStringLiteral("pageStack"));
        ASSERT_NE(stack, nullptr);
        QQuickItem* current = nullptr;
        // `current` is read again on each pass, so `check` receives the very item for which
        // `ready` held, never null.
        ASSERT_TRUE(TestSupport::spinUntil([&] {
            current = stack->property("currentItem").value<QQuickItem*>();
            return current && ready(current);
        }));
        check(current, root);
    }
    // The source refers to the local root state, so it is taken back before that state is
    // destroyed.
    ActiveAgentEngine::setSource({});
}
}

// The model picker's building blocks show the live engine.
TEST(OpenPage, ModelBlocksShowsTheLiveEngine)
{
    openOnItsOwn(
        QStringLiteral("model-blocks"),
        [](QQuickItem* page) {
            return page->findChild<QQuickItem*>(QStringLiteral("selectionSummary"))
                && page->findChild<QQuickItem*>(QStringLiteral("filterBar"));
        },
        [](QQuickItem* page, RootState& root) {
            EXPECT_TRUE(root.hasEngine());
            // Needs no null check: the wait ended only once this item was found.
            auto* summary = page->findChild<QQuickItem*>(QStringLiteral("selectionSummary"));
            EXPECT_FALSE(summary->property("summary").value<QObject*>()->property("title").toString().isEmpty());
        });
}

// The provider management page lists the live engine's providers and the custom endpoint.
TEST(OpenPage, ProvidersShowsTheManagementPage)
{
    openOnItsOwn(
        QStringLiteral("providers"),
        [](QQuickItem* page) {
            // The rows are sought through the visual tree, and waiting for them is itself the test
            // that both are listed; a missing row ends in a timeout.
            return findItem(page, QStringLiteral("providerrow-openai")) && findItem(page, QStringLiteral("providerrow-custom"));
        },
        [](QQuickItem* page, RootState&) {
            EXPECT_EQ(page->property("title").toString(), QStringLiteral("Providers & API Keys"));
        });
}

// The legal documents page lists the three documents; a document opens in its sheet.
TEST(OpenPage, LegalDocumentsShowsTheThreeTitles)
{
    openOnItsOwn(
        QStringLiteral("legal-documents"),
        [](QQuickItem* page) { return findItem(page, QStringLiteral("legalDocumentRow-2")) != nullptr; },
        [](QQuickItem* page, RootState&) {
            // The order matters: a title's place in this array is the number in its row's object
            // name.
            const char* titles[] = {"Privacy Policy", "Terms of Use", "AI Disclaimer"};
            for (int document = 0; document < 3; ++document) {
                QQuickItem* row = findItem(page, QStringLiteral("legalDocumentRow-%1").arg(document));
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->property("title").toString(), QLatin1String(titles[document]));
            }
            // A row's choice opens the document's sheet over the window.
            page->setProperty("shownDocument", 1);
            // The document is chosen before the sheet is shown; number 1 is "Terms of Use" in the
            // list above.
            page->setProperty("sheetShown", true);
            QQuickItem* sheet = nullptr;
            ASSERT_TRUE(TestSupport::spinUntil([&] {
                // Starts from the window's content item rather than the page, because a sheet laid
                // over the window need not be among the page's descendants.
                sheet = findItem(page->window()->contentItem(), QStringLiteral("legalDocumentSheet"));
                return sheet != nullptr;
            }));
            EXPECT_EQ(sheet->property("document").toInt(), 1);
        });
}
