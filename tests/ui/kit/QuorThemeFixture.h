#pragma once

#include "../../appearance/AppearanceFixture.h"
#include "platform/Clock.h"
#include "platform/FakeSystemAppearance.h"
#include "ui/kit/QuorTheme.h"

#include <QColor>
#include <QSignalSpy>
#include <memory>

// A theme manager on a private folder, a desktop the test sets, a clock that moves when told,
// and the theme root over them.
class QuorThemeTest : public AppearanceTest {
protected:
    void SetUp() override
    {
        AppearanceTest::SetUp();
        Clock::install(&clock);
        makeManager();
        theme = std::make_unique<QuorTheme>(manager.get(), &desktop);
        QuorTheme::install(theme.get());
    }
    void TearDown() override
    {
        theme.reset();
        Clock::install(nullptr);
        AppearanceTest::TearDown();
    }

    // Moves the clock and lets the animation take one step.
    void step(qint64 ms)
    {
        clock.advanceMs(ms);
        theme->advanceAnimation();
    }

    static QColor hex(const char* text, double alpha = 1)
    {
        return QuorTheme::toQColor(ThemeColor::fromHex(QString::fromLatin1(text), alpha));
    }

    ManualClock clock;
    FakeSystemAppearance desktop{&prefs};
    std::unique_ptr<QuorTheme> theme;
};
