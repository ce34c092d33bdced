#pragma once

#include <QList>
#include <algorithm>

// Haptic feedback behind one seam. Views play a pattern when an action's tick counter changes;
// the desktop has no haptic hardware, so the Linux implementation does nothing.
class Haptics {
public:
    enum class Pattern { Generic, Alignment, Selection, SoftImpact, SolidImpact, RigidImpact };

    virtual ~Haptics() = default;
    // `intensity` runs from 0 to 1.
    virtual void perform(Pattern pattern, double intensity = 1.0) = 0;

    static Haptics* shared();           // the installed performer, the Linux one when none was
    static void install(Haptics* haptics); // not owned; nullptr restores the Linux one
};

class LinuxHaptics final : public Haptics {
public:
    void perform(Pattern, double) override {}
};

// Records every request in order, for tests.
class RecordingHaptics final : public Haptics {
public:
    struct Event {
        Pattern pattern;
        double intensity;
        bool operator==(const Event&) const = default;
    };
    void perform(Pattern pattern, double intensity) override { m_events.append({pattern, intensity}); }
    const QList<Event>& events() const { return m_events; }
    qsizetype count(Pattern pattern) const
    {
        return std::count_if(m_events.begin(), m_events.end(), [pattern](const Event& e) { return e.pattern == pattern; });
    }
    void clear() { m_events.clear(); }

private:
    QList<Event> m_events;
};
