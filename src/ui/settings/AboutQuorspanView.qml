pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings

// "About Quorspan": the application's name and version, and the maker's website and support
// page, each opened in the browser.
QuorListScreen {
    id: root
    objectName: "aboutQuorspanView"

    title: "About Quorspan"

    AboutModel {
        id: about
    }

    Flickable {
        id: scroller
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * column.y
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: Math.min(scroller.width - 2 * x, 720)
            spacing: 6

            SettingsFormSection {
                title: "App"
                SettingsValueRow {
                    title: "App"
                    value: about.appName
                }
                SettingsValueRow {
                    objectName: "versionRow"
                    title: "Version"
                    value: about.version
                }
            }
            SettingsFormSection {
                title: "Links"
                QuorNavigationRow {
                    objectName: "websiteLink"
                    Layout.fillWidth: true
                    title: "Website"
                    systemImage: "safari"
                    valueTint: QuorTheme.secondaryText
                    showsChevron: true
                    onClicked: about.openWebsite()
                }
                QuorNavigationRow {
                    objectName: "supportLink"
                    Layout.fillWidth: true
                    title: "Support"
                    systemImage: "questionmark.circle"
                    valueTint: QuorTheme.secondaryText
                    showsChevron: true
                    onClicked: about.openSupport()
                }
            }
        }
    }
}
