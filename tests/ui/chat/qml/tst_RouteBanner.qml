import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Chat

// The route banner names the chosen model beside its provider's mark.
TestCase {
    id: testCase
    name: "RouteBanner"
    width: 500
    height: 200
    visible: true
    when: windowShown

    Component {
        id: bannerComponent
        RouteBanner {
            width: 400
            providerID: "openai"
            modelName: "GPT-4o"
            detail: "Balanced"
            accessibilityLabel: "Vidod Urara chose GPT-4o"
        }
    }

    function test_theProvidersMarkLeadsTheBanner() {
        const banner = createTemporaryObject(bannerComponent, testCase)
        const logo = findChild(banner, "routeBannerLogo")
        verify(logo, "a logo in the banner")
        compare(logo.providerID, "openai")
        verify(logo.visible && logo.width > 0)
        verify(logo.Accessible.ignored)
        compare(banner.Accessible.name, "Vidod Urara chose GPT-4o")
    }
}
