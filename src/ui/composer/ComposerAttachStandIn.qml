pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// Photo and file buttons in the attach menu's place until the menu is handed in, so attaching
// stays possible.
Row {
    id: root

    signal photo()
    signal file()

    spacing: 4

    component StandInButton: ComposerCircularButton {
        id: button
        property string iconName
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 36
                radius: 18
                color: QuorTheme.chipFill
            }
            QuorIcon {
                anchors.centerIn: parent
                width: 17
                height: 17
                name: button.iconName
                color: QuorTheme.composerForeground
            }
        }
    }

    StandInButton {
        objectName: "attachPhotoButton"
        iconName: "photo.on.rectangle"
        text: "Attach Photo"
        onClicked: root.photo()
    }
    StandInButton {
        objectName: "attachFileButton"
        iconName: "plus"
        text: "Attach File"
        onClicked: root.file()
    }
}
