// Not "ComponentBehavior: Bound": the pages it pushes are components of this file built by the
// window's stack.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Privacy": the app lock and chat sync switches, then the way to the trust page and to the data
// handling page.
SettingsFormSurface {
    id: root
    objectName: "privacySettingsPage"

    property AgentEngine engine: null

    title: "Privacy"

    PrivacySettingsModel {
        id: privacy
    }

    SettingsFormSection {
        title: "Privacy controls"
        footer: privacy.controlsFooter

        SettingsSwitchRow {
            id: lockRow
            objectName: "lockSwitchRow"
            title: "Device Password Lock"
            subtitle: "Require device authentication when Quorspan is opened."
            // On while the field waits for the password; a second click gives the wish up.
            checked: privacy.lockSwitchOn
            onToggled: on => privacy.setLockSwitch(on)
        }
        // The account's password switches the lock on; the field empties after every attempt.
        QuorSecretField {
            id: password
            objectName: "lockPasswordField"
            Layout.fillWidth: true
            Layout.bottomMargin: lockError.visible || lockNotice.visible ? 2 : 8
            visible: privacy.passwordEntryOpen
            readOnly: privacy.lockBusy
            placeholderText: "Device password"
            Accessible.name: "Unlock Quorspan"
            onVisibleChanged: {
                if (visible) {
                    password.forceActiveFocus()
                    return
                }
                password.text = "" // a closed field keeps no password
                if (password.activeFocus) // given up or refused: back to the switch
                    lockRow.control.forceActiveFocus()
            }
            onAccepted: {
                if (privacy.lockBusy)
                    return
                privacy.submitPassword(password.text)
                password.text = ""
            }
            // Escape gives up the password and closes only the field, never the settings window.
            Keys.onEscapePressed: event => event.accepted = privacy.cancelPasswordEntry()
        }
        QuorFooterText {
            id: lockError
            objectName: "lockError"
            Layout.fillWidth: true
            Layout.bottomMargin: lockNotice.visible ? 2 : 8
            visible: privacy.lockError !== ""
            text: privacy.lockError
            color: QuorTheme.danger
        }
        // What the system says while it checks, and why it refused.
        QuorFooterText {
            id: lockNotice
            objectName: "lockNotice"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            visible: privacy.lockNotice !== ""
            text: privacy.lockNotice
            color: privacy.lockNoticeIsError ? QuorTheme.danger : QuorTheme.secondaryStyle
        }
        SettingsSwitchRow {
            objectName: "syncSwitchRow"
            title: "Sync Folder Chat Sync"
            subtitle: privacy.syncStatus
            checked: privacy.syncEnabled
            enabled: privacy.syncAvailable
            onToggled: on => privacy.syncEnabled = on
        }
    }

    SettingsFormSection {
        title: "Trust"

        SettingsNavigationRow {
            objectName: "trustRow"
            Layout.fillWidth: true
            title: "Privacy & Routing"
            subtitle: "See where requests go and why Quorspan is direct-to-provider."
            systemImage: "lock.shield"
            onClicked: root.StackView.view.push(trustPage)
        }
        SettingsNavigationRow {
            objectName: "dataHandlingRow"
            Layout.fillWidth: true
            title: "Data handling details"
            subtitle: "Keyring, chat storage, attachments, and custom endpoints."
            systemImage: "doc.text.magnifyingglass"
            onClicked: root.StackView.view.push(dataPrivacyPage)
        }
    }

    Component {
        id: trustPage
        TrustCenterView {
            engine: root.engine
        }
    }
    Component {
        id: dataPrivacyPage
        DataPrivacyView {
            engine: root.engine
        }
    }
}
