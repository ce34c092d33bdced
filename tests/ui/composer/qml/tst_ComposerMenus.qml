import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Composer
import Quorspan.ComposerMenusTest

TestCase {
    id: testCase
    name: "ComposerMenus"
    width: 640
    height: 640
    visible: true
    when: windowShown

    // Each control owns its menus and their composer, so they go together.
    component TestMenus: ComposerMenus {
        composer: ChatCommandComposer { engine: MenusFixture.engine; modelRecents: MenusFixture.recents }
    }
    Component {
        id: attachComponent
        ComposerAttachMenu { x: 20; y: 20; menus: TestMenus {} }
    }
    Component {
        id: chipComponent
        ComposerModelChip { x: 20; y: 20; menus: TestMenus {} }
    }
    Component {
        id: lowChipComponent
        ComposerModelChip { x: 20; y: testCase.height - 60; menus: TestMenus {} }
    }
    // A window too short for the whole menu on either side of the chip.
    Component {
        id: shortWindowComponent
        Window {
            property alias chip: chip
            width: 400
            height: 300
            visible: true
            ComposerModelChip { id: chip; x: 20; y: 130; menus: TestMenus {} }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        MenusFixture.reset()
    }

    function make(component) {
        const control = createTemporaryObject(component, testCase)
        verify(control)
        return control
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }
    function openedMenu(button) {
        mouseClick(button)
        tryVerify(() => button.openMenu !== null && button.openMenu.opened, 3000, "the menu opens")
        return button.openMenu
    }
    function titles(menu) {
        const out = []
        for (let i = 0; i < menu.count; ++i)
            out.push(menu.itemAt(i).text)
        return out
    }
    function checked(menu) {
        const out = []
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).showsCheck)
                out.push(menu.itemAt(i).text)
        return out
    }
    function choose(button, item) {
        mouseClick(item)
        tryVerify(() => button.openMenu === null)
    }

    function test_attachMenuLinesAndChoices() {
        const button = make(attachComponent)
        const menus = button.menus
        compare(button.Accessible.name, "Add attachment")
        compare(button.Accessible.description, "Choose a photo or file. Tools options available in menu. Tools on")

        let menu = openedMenu(button)
        compare(titles(menu), ["Photo Library", "Choose File", "", "Tools"])
        verify(menu.itemAt(3).checked)
        const files = spy(menus.composer, "attachFileRequested")
        choose(button, menu.itemAt(1))
        compare(files.count, 1)
        compare(menus.composer.attachHapticTick, 1)

        menu = openedMenu(button)
        choose(button, menu.itemAt(3))
        verify(!MenusFixture.engine.toolsEnabled)
        compare(button.Accessible.description, "Choose a photo or file. Tools options available in menu. Tools off")

        MenusFixture.engine.smartRoutingEnabled = true
        MenusFixture.engine.routingStrategyRaw = "Code Mode"
        menu = openedMenu(button)
        compare(titles(menu).slice(4), ["Vidod Urara", "Smart", "Smart · Fast", "Smart · Budget", "Smart · Best",
                                        "Smart · Coding", "Smart · Private"])
        compare(checked(menu), ["Smart · Coding"])
        verify(!menu.itemAt(4).enabled, "the section title is not a choice")
        choose(button, menu.itemAt(6))
        compare(MenusFixture.engine.routingStrategyRaw, "fastest")
        verify(MenusFixture.engine.smartRoutingEnabled)
        compare(menus.composer.attachHapticTick, 1)
    }

    function test_chipLooksAndSpeaks() {
        MenusFixture.engine.activeProviderID = "openai"
        MenusFixture.engine.smartRoutingEnabled = true
        MenusFixture.engine.routingStrategyRaw = "privateFirst"
        const chip = make(chipComponent)
        compare(findChild(chip, "chipTitle").text, "Smart · Private")
        verify(findChild(chip, "chipBranchSymbol").visible)
        verify(findChild(chip, "chipCapsule").visible)
        compare(chip.Accessible.name, "OpenAI, Smart · Private")
        compare(chip.Accessible.description, "Shows quick model choices. Smart · Private")
        verify(chip.height >= 40)

        MenusFixture.engine.smartRoutingEnabled = false
        verify(!findChild(chip, "chipCapsule").visible)
        compare(findChild(chip, "chipTitle").opacity, 0.48, "no key: the title is dimmed")
        compare(chip.Accessible.description, "Shows quick model choices. gpt-4o, setup required")
    }

    function test_quickChoiceShowsOnReopening() {
        verify(MenusFixture.storeKey("openai"))
        MenusFixture.engine.activeProviderID = "openai"
        MenusFixture.engine.activeModelID = "gpt-4o"
        const chip = make(chipComponent)
        const menus = chip.menus

        let menu = openedMenu(chip)
        compare(menu.count, 7, "the submenu, the provider section with three models, a divider, browse")
        compare(menu.itemAt(0).text, "Vidod Urara")
        compare(menu.itemAt(1).text, "OpenAI")
        compare(menu.itemAt(6).text, "Browse all models…")
        compare(menu.itemAt(2).modelID, "gpt-4o")
        verify(menu.itemAt(2).showsCheck)
        compare(menu.itemAt(4).modelID, "o3")
        choose(chip, menu.itemAt(4))
        compare(MenusFixture.engine.activeModelID, "o3")
        compare(menus.composer.modelHapticTick, 1)

        menu = openedMenu(chip)
        compare(menu.itemAt(1).text, "Recent")
        compare(menu.itemAt(2).choiceID, "openai::o3")
        verify(menu.itemAt(2).showsCheck)
        compare(menu.itemAt(3).text, "OpenAI")
        const order = [menu.itemAt(4).modelID, menu.itemAt(5).modelID, menu.itemAt(6).modelID]
        compare(order, ["o3", "gpt-4o", "gpt-4o-mini"])
        compare(checked(menu).length, 2, "the recent entry and the provider entry of the same model")
        verify(!menu.itemAt(5).showsCheck)

        // A strategy from the submenu: Vidod Urara on, and no model carries the check mark.
        const routes = menu.itemAt(0).subMenu
        verify(routes)
        compare(titles(routes), ["Balanced", "Fast", "Budget", "Best", "Coding", "Private"])
        compare(checked(routes), [])
        mouseClick(menu.itemAt(0))
        tryVerify(() => routes.opened)
        choose(chip, routes.itemAt(4))
        verify(MenusFixture.engine.smartRoutingEnabled)
        compare(MenusFixture.engine.routingStrategyRaw, "coding")
        menu = openedMenu(chip)
        compare(checked(menu.itemAt(0).subMenu), ["Coding"])
        compare(checked(menu), [])
        menu.close()
        tryVerify(() => chip.openMenu === null)
    }

    function test_browseAllAndKeyedProviders() {
        MenusFixture.engine.activeProviderID = "mistral"
        const chip = make(chipComponent)
        const menus = chip.menus
        const picker = spy(menus.composer, "modelPickerRequested")
        let menu = openedMenu(chip)
        compare(menu.itemAt(1).text, "Mistral", "no recents: no Recent section")
        choose(chip, menu.itemAt(2)) // Mistral needs a key: the picker opens instead
        compare(picker.count, 1)
        compare(menus.composer.modelHapticTick, 0)
        verify(MenusFixture.recents.recent.rowCount() === 0)

        menu = openedMenu(chip)
        choose(chip, menu.itemAt(menu.count - 1))
        compare(picker.count, 2)
        compare(menus.composer.modelHapticTick, 1)
    }

    // Wherever the chip sits, its open menu lies wholly above or below it, never over it, with
    // the menu's recent and provider models laid out at their own heights; where the room is
    // short, the menu is cut to it and scrolls.
    function test_chipStaysInSightUnderItsMenu() {
        verify(MenusFixture.storeKey("openai"))
        MenusFixture.engine.activeProviderID = "openai"
        MenusFixture.engine.activeModelID = "gpt-4o"
        const cramped = createTemporaryObject(shortWindowComponent, testCase)
        waitForRendering(cramped.contentItem)
        const first = make(chipComponent)
        choose(first, openedMenu(first).itemAt(4)) // a recent model: the menu grows a section
        for (const chip of [first, make(lowChipComponent), cramped.chip]) {
            const menu = openedMenu(chip)
            waitForRendering(chip)
            const top = menu.contentItem.mapToItem(chip, 0, 0).y - menu.topPadding
            const bottom = top + menu.height
            verify(bottom <= 0 || top >= chip.height,
                   `the menu spans ${top}…${bottom}, the chip 0…${chip.height}`)
            if (menu.height < menu.implicitHeight)
                verify(menu.contentItem.interactive, "a cut menu scrolls")
            menu.close()
            tryVerify(() => chip.openMenu === null)
        }
    }
}
