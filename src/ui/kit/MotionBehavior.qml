pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// A Behavior that animates only while Reduce Motion is off: under Reduce Motion a change of the
// property applies at once.
Behavior {
    enabled: !QuorTheme.reduceMotion
}
