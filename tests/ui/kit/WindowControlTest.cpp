/*
 * Checks the three window buttons and the dispatcher that turns a button into a call on a window.
 * The table test fixes raw text, colours, glyphs, labels and actions row by row. A recording fake
 * then shows which operation a control reaches, and a real QWindow behind a QWindowTarget shows
 * the same calls as close events and window states. The last test takes the route through the main
 * window registered with WindowActions, state that lives outside the test and has to follow the
 * window's lifetime.
 */
#include "KitTestColors.h"
#include "ui/kit/WindowActions.h"
#include "ui/kit/WindowControl.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QStringList>

TEST(WindowControl, TableInOrder)
{
    struct Row {
        WindowControl control;
        const char16_t* raw;
        ThemeColor dot;
        const char16_t* glyph;
        const char16_t* label;
        WindowAction action;
    };
    const Row rows[] = {
        {WindowControl::close, u"close", {1.00, 0.37, 0.34, 1}, u"xmark", u"Close window", WindowAction::requestClose},
        {WindowControl::minimize, u"minimize", {1.00, 0.74, 0.18, 1}, u"minus", u"Minimize window",
         WindowAction::minimize},
        {WindowControl::zoom, u"zoom", {0.16, 0.78, 0.25, 1}, u"plus", u"Enter full screen",
         WindowAction::toggleMaximized},
    };
    // Stops the test on a size mismatch, because the loop indexes allWindowControls by the length
    // of rows and a shorter table would be read past its end.
    ASSERT_EQ(allWindowControls.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(allWindowControls[i], row.control);
        EXPECT_EQ(rawValue(row.control), QString::fromUtf16(row.raw));
        EXPECT_EQ(dotColor(row.control), row.dot);
        EXPECT_EQ(glyph(row.control), QString::fromUtf16(row.glyph));
        EXPECT_EQ(label(row.control), QString::fromUtf16(row.label));
        EXPECT_EQ(identifier(row.control), QStringLiteral("window.") + QString::fromUtf16(row.raw));
        EXPECT_EQ(action(row.control), row.action);
        EXPECT_EQ(windowControlFromRaw(QString::fromUtf16(row.raw)), row.control);
    }
    // Near misses: a capital, a trailing space, a null string, a word close to zoom's action, and
    // the identifier form. Parsing takes the exact raw text or gives nullopt.
    for (const QString& text : QStringList{QStringLiteral("Close"), QStringLiteral("zoom "), QString(),
                                           QStringLiteral("maximize"), QStringLiteral("window.close")})
        EXPECT_EQ(windowControlFromRaw(text), std::nullopt) << text.toStdString();
}

namespace {
// Logs operations in call order and keeps the flag that maximize and restore flip, so a second
// toggle meets a changed state.
class FakeWindow final : public ControlledWindow {
public:
    void requestClose() override { calls << QStringLiteral("close"); }
    void minimize() override { calls << QStringLiteral("minimize"); }
    // Not logged, so asking for the state leaves no trace in the expected call list.
    bool isMaximized() const override { return maximized; }
    void maximize() override
    {
        calls << QStringLiteral("maximize");
        maximized = true;
    }
    void restore() override
    {
        calls << QStringLiteral("restore");
        maximized = false;
    }

    QStringList calls;
    bool maximized = false;
};
}

TEST(WindowActions, EachControlAsksItsOwnOperation)
{
    FakeWindow window;
    WindowActions::perform(WindowControl::close, &window);
    WindowActions::perform(WindowControl::minimize, &window);
    WindowActions::perform(WindowControl::zoom, &window);
    // The first zoom left maximized true, so this one takes the restore branch.
    WindowActions::perform(WindowControl::zoom, &window);
    EXPECT_EQ(window.calls, (QStringList{"close", "minimize", "maximize", "restore"}));
    WindowActions::perform(WindowControl::close, nullptr); // no window: nothing, no crash
}

TEST(WindowActions, TargetIsTheFocusWindowElseTheMainWindowElseNone)
{
    FakeWindow focus;
    FakeWindow main;
    EXPECT_EQ(WindowActions::target(&focus, &main), &focus);
    EXPECT_EQ(WindowActions::target(nullptr, &main), &main);
    EXPECT_EQ(WindowActions::target(nullptr, nullptr), nullptr);
}

namespace {
// A window with unsaved work: it refuses to close.
class RefusingWindow : public QWindow {
protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        // An ignored close event makes QWindow::close() leave the window open, which the
        // visibility check below depends on.
        event->ignore();
    }

public:
    int closeRequests = 0;
};
}

TEST(WindowActions, RealWindowGetsACloseEventItMayRefuseAndZoomNeverGoesFullScreen)
{
    RefusingWindow window;
    window.resize(400, 300);
    window.show();
    QWindowTarget target(&window);

    WindowActions::perform(WindowControl::close, &target);
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_TRUE(window.isVisible());

    WindowActions::perform(WindowControl::zoom, &target);
    // The states are a set of flags, so single bits are tested instead of comparing the whole
    // value.
    EXPECT_TRUE(window.windowStates() & Qt::WindowMaximized);
    EXPECT_FALSE(window.windowStates() & Qt::WindowFullScreen);
    WindowActions::perform(WindowControl::zoom, &target);
    EXPECT_FALSE(window.windowStates() & Qt::WindowMaximized);
    EXPECT_FALSE(window.windowStates() & Qt::WindowFullScreen);

    WindowActions::perform(WindowControl::minimize, &target);
    EXPECT_TRUE(window.windowStates() & Qt::WindowMinimized);
}

TEST(WindowActions, ApplicationWindowFallsBackToTheMainWindowAndForgetsAClosedOne)
{
    // On the heap, so the test can delete it midway and see that the registered pointer is
    // dropped.
    auto* window = new RefusingWindow;
    window->resize(200, 100);
    window->show(); // a window never shown closes without a close event
    WindowActions::setMainWindow(window);
    // A focus window would be chosen before the main window, and the fallback would not be
    // exercised.
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    WindowActions::performOnApplicationWindow(WindowControl::close);
    EXPECT_EQ(window->closeRequests, 1);
    delete window;
    EXPECT_EQ(WindowActions::mainWindow(), nullptr);
    // Neither a focus window nor a main window is left, so getting past this call without a crash
    // is the check.
    WindowActions::performOnApplicationWindow(WindowControl::close);
}
