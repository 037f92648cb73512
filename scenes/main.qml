import QtQuick
import QtQuick.Window
import Quivern
import Quivern.Battle
import Quivern.Map
import Quivern.Screens

// The main scene: the window and its root, which holds the full screens by name. Screens that
// this build does not have yet are simply left out; the root works with the ones present.
Window {
    id: window
    objectName: "MainWindow"
    width: 1280
    height: 720
    minimumWidth: 640
    minimumHeight: 360
    visible: true
    title: "Quivern"
    color: Theme.color("background")

    AppRoot {
        id: root
        objectName: "AppRoot"

        BaseScreen {
            objectName: "Base"
            anchors.fill: parent
        }
        MapScreen {
            objectName: "Map"
            anchors.fill: parent
            visible: false
        }
        StandingsScreen {
            objectName: "Standings"
            anchors.fill: parent
        }
        AllianceScreen {
            objectName: "Alliance"
            anchors.fill: parent
        }
        OptionsScreen {
            objectName: "Options"
            anchors.fill: parent
        }
        ReportScreen {
            objectName: "Report"
            anchors.fill: parent
        }
        BattleScreen {
            objectName: "Battle"
            anchors.fill: parent
            visible: false
        }
    }
}
