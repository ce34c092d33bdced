pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    id: testCase
    name: "ScrollAppear"
    when: windowShown
    visible: true
    width: 300
    height: 300

    Component {
        id: listComponent
        ListView {
            width: 100
            height: 100
            model: 10
            delegate: Rectangle {
                required property int index
                objectName: "row" + index
                width: ListView.view.orientation === ListView.Horizontal ? 50 : 100
                height: ListView.view.orientation === ListView.Horizontal ? 100 : 50
                color: QuorTheme.chipFill
                ScrollAppear.enabled: true
            }
        }
    }

    function cleanup() { KitTest.setReduceMotion(false) }

    function row(list, index) {
        return list.itemAtIndex(index)
    }

    function check(list) {
        // Rows 0..1 of 50 in a view of 100 scrolled by 25: row 0 half out, row 1 inside, row 2
        // half out at the far edge, row 3 fully out.
        fuzzyCompare(row(list, 0).opacity, 0.675, 1e-6)
        fuzzyCompare(row(list, 0).scale, 0.985, 1e-6)
        compare(row(list, 1).opacity, 1)
        compare(row(list, 1).scale, 1)
        fuzzyCompare(row(list, 2).opacity, 0.675, 1e-6)
        fuzzyCompare(row(list, 2).scale, 0.985, 1e-6)
        if (row(list, 3)) {
            fuzzyCompare(row(list, 3).opacity, 0.35, 1e-6)
            fuzzyCompare(row(list, 3).scale, 0.97, 1e-6)
        }
    }

    function test_verticalList() {
        const list = createTemporaryObject(listComponent, testCase)
        list.contentY = 25
        check(list)
    }

    function test_horizontalListUsesX() {
        const list = createTemporaryObject(listComponent, testCase, { orientation: ListView.Horizontal })
        list.contentX = 25
        check(list)
    }

    function test_reduceMotionLeavesRowsUnchanged() {
        const list = createTemporaryObject(listComponent, testCase)
        list.contentY = 25
        KitTest.setReduceMotion(true)
        for (let i = 0; i < 3; ++i) {
            compare(row(list, i).opacity, 1)
            compare(row(list, i).scale, 1)
        }
    }
}
