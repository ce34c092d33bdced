pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Settings

TestCase {
    id: testCase
    name: "TrustCenterView"
    when: windowShown
    visible: true
    width: 640
    height: 900

    Component {
        id: pageComponent
        TrustCenterView {
            width: testCase.width
            height: testCase.height
        }
    }

    function test_keysPillarSpeaksOfTheSystemKeyring() {
        const page = createTemporaryObject(pageComponent, testCase)
        compare(page.title, "Trust")
        const pillar = findChild(page, "keysPillar")
        compare(pillar.title, "API keys stay in the system keyring")
        compare(pillar.detail, "Keys are kept by the system keyring on this computer. They are not stored in plain preference files or uploaded to Quorspan servers.")
        compare(pillar.Accessible.name, pillar.title + ", " + pillar.detail)
    }

    // The suite's engine has no key stored: the page says nothing is sent, rather than naming the
    // default provider's host as where requests go.
    function test_withNothingConnectedNoDestinationIsNamed() {
        const page = createTemporaryObject(pageComponent, testCase)
        compare(findChild(page, "smartRoutingRow").value, "Off \u00B7 manual model")
        compare(findChild(page, "requestsPillar").detail, "Example path right now: none \u2014 no provider is connected.")
        compare(findChild(page, "releaseStamp").children.length > 0, true)
    }
}
