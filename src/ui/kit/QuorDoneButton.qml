import QtQuick
import Quorspan.Kit

// "Done": the primary action of a sheet's title bar (and of the bars that stand in for one), with
// one look on every sheet: the kit's prominent button, its label read against its fill.
QuorButton {
    kind: QuorButton.Prominent
    text: "Done"
}
