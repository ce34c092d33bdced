/*
 * Lets a test change one desktop setting at a time: each setter takes the present values from the
 * base class, alters one and hands the full set back through setDesktopValues().
 */
#pragma once

#include "platform/SystemAppearance.h"

// A desktop whose settings the test sets.
class FakeSystemAppearance final : public SystemAppearance {
public:
    using SystemAppearance::SystemAppearance;

    void setColorScheme(ColorScheme scheme) { setDesktopValues(scheme, desktopFlags()); }
    void setIncreaseContrast(bool on) { change([on](DesktopFlags& f) { f.increaseContrast = on; }); }
    void setReduceMotion(bool on) { change([on](DesktopFlags& f) { f.reduceMotion = on; }); }
    void setReduceTransparency(bool on) { change([on](DesktopFlags& f) { f.reduceTransparency = on; }); }

private:
    // `edit` works on a copy of the current flags, so those it leaves alone keep their values.
    template <typename F>
    void change(F edit)
    {
        DesktopFlags flags = desktopFlags();
        edit(flags);
        setDesktopValues(desktopScheme(), flags);
    }
};
