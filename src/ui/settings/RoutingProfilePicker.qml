pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Models
import Quorspan.Settings

// The Vidod Urara profiles as a column of cards, in profile order, one of them marked as the
// `selection` (a profile raw value). It holds nothing: a press reports the card's profile
// through `picked`, also for the card already marked, and the owner stores it and hands the
// stored value back as the selection.
ColumnLayout {
    id: root

    property string selection: "balanced"
    property bool showsDetail: true
    signal picked(string strategy)

    spacing: 12

    Repeater {
        model: RoutingProfileTexts.rawValues
        delegate: RoutingProfileCard {
            required property string modelData
            required property int index
            objectName: "profileCard-" + modelData
            Layout.fillWidth: true
            strategy: modelData
            profileTitle: RoutingProfileTexts.titles[index]
            profileDescription: RoutingProfileTexts.storedDescription(modelData)
            isSelected: root.selection === modelData
            showsDetail: root.showsDetail
            onClicked: root.picked(modelData)
        }
    }
}
