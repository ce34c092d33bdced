/*
 * Performs haptic patterns through the shared performer and checks that an installed recorder gets
 * them, with intensities, in call order.
 */
#include "platform/Haptics.h"

#include <gtest/gtest.h>

TEST(Haptics, TheInstalledPerformerReceivesEveryPatternWithItsIntensityInOrder)
{
    // Without an installed performer the desktop's does nothing and never fails.
    Haptics::shared()->perform(Haptics::Pattern::Generic, 1.0);

    RecordingHaptics fake;
    Haptics::install(&fake);
    Haptics::shared()->perform(Haptics::Pattern::Alignment, 1.0);
    Haptics::shared()->perform(Haptics::Pattern::SoftImpact, 0.4);
    Haptics::shared()->perform(Haptics::Pattern::Selection, 1.0);
    Haptics::shared()->perform(Haptics::Pattern::RigidImpact, 0.7);
    // The recorder lives on this stack frame and is installed by pointer, so it must be taken out
    // before the test returns.
    Haptics::install(nullptr);
    // Performed after removal, so it must not appear in the four events below.
    Haptics::shared()->perform(Haptics::Pattern::SolidImpact, 1.0);

    using E = RecordingHaptics::Event;
    EXPECT_EQ(fake.events(), (QList<E>{{Haptics::Pattern::Alignment, 1.0}, {Haptics::Pattern::SoftImpact, 0.4},
                                       {Haptics::Pattern::Selection, 1.0}, {Haptics::Pattern::RigidImpact, 0.7}}));
    EXPECT_EQ(fake.count(Haptics::Pattern::SoftImpact), 1);
}
