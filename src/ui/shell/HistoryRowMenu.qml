pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Shell

// A conversation row's context menu: "Unarchive", or "Pin"/"Unpin" and "Archive"; "Rename"; a
// divider; "Delete" (destructive, at once). One menu serves every row.
Menu {
    id: menu
    objectName: "historyRowMenu"

    required property HistorySidebarModel sidebarModel
    property string conversationId: ""
    property var stateActions: []

    function openFor(conversationId, item, x, y) {
        menu.conversationId = conversationId
        menu.stateActions = menu.sidebarModel.stateActions(conversationId)
        menu.popup(item, x, y)
    }

    Instantiator {
        model: menu.stateActions
        delegate: MenuItem {
            required property string modelData
            text: modelData
            icon.source: HistorySidebarStyle.iconUrl(modelData === "Unarchive" ? "tray.and.arrow.up"
                                                   : modelData === "Unpin" ? "pin.slash.fill"
                                                   : modelData === "Pin" ? "pin.fill" : "archivebox")
            icon.color: QuorTheme.primaryStyle
            onTriggered: {
                if (modelData === "Unarchive")
                    menu.sidebarModel.unarchive(menu.conversationId)
                else if (modelData === "Archive")
                    menu.sidebarModel.archive(menu.conversationId)
                else
                    menu.sidebarModel.togglePin(menu.conversationId)
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
    MenuItem {
        text: "Rename"
        icon.source: HistorySidebarStyle.iconUrl("pencil")
        icon.color: QuorTheme.primaryStyle
        onTriggered: menu.sidebarModel.beginRename(menu.conversationId)
    }
    MenuSeparator {}
    MenuItem {
        id: deleteItem
        text: "Delete"
        icon.source: HistorySidebarStyle.iconUrl("trash")
        icon.color: QuorTheme.danger
        contentItem: Text {
            leftPadding: deleteItem.icon.width + deleteItem.spacing
            text: deleteItem.text
            font: deleteItem.font
            color: QuorTheme.danger
            verticalAlignment: Text.AlignVCenter
        }
        onTriggered: menu.sidebarModel.remove(menu.conversationId)
    }
}
