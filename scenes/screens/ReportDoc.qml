import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quivern
import Quivern.Screens

// One scouting report in sections; the lists are filled with report lines at run time.
ReportDocItem {
    id: doc
    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight

    component SectionTitle: Label {
        textFormat: Text.PlainText
        color: Theme.color("data")
        font: { Theme.revision; return Theme.font("Title") }
        Layout.topMargin: 8
    }

    GridLayout {
        id: box
        anchors.left: parent.left
        anchors.right: parent.right
        columns: doc.width >= 1100 ? 3 : doc.width >= 700 ? 2 : 1
        columnSpacing: 48
        rowSpacing: 18

        Label {
            objectName: "Empty"
            Layout.columnSpan: box.columns
            text: "Никто здесь не живёт"
            textFormat: Text.PlainText
            color: Theme.color("text_secondary")
            font: { Theme.revision; return Theme.font("Title") }
        }
        ColumnLayout {
            objectName: "SecStores"
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.alignment: Qt.AlignTop
            SectionTitle { objectName: "StoresTitle"; text: "Склад" }
            ColumnLayout { objectName: "StoreList"; Layout.fillWidth: true; spacing: 6 }
        }
        ColumnLayout {
            objectName: "SecWorks"
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.alignment: Qt.AlignTop
            SectionTitle { objectName: "WorksTitle"; text: "Строения" }
            ColumnLayout { objectName: "WorksList"; Layout.fillWidth: true; spacing: 6 }
        }
        ColumnLayout {
            objectName: "SecFleet"
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.alignment: Qt.AlignTop
            SectionTitle { objectName: "FleetTitle"; text: "Флот" }
            ColumnLayout { objectName: "FleetList"; Layout.fillWidth: true; spacing: 6 }
        }
        ColumnLayout {
            objectName: "SecScience"
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.alignment: Qt.AlignTop
            SectionTitle { objectName: "ScienceTitle"; text: "Наука" }
            ColumnLayout { objectName: "ScienceList"; Layout.fillWidth: true; spacing: 6 }
        }
        ColumnLayout {
            objectName: "SecYield"
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.alignment: Qt.AlignTop
            SectionTitle { objectName: "YieldTitle"; text: "Добыча" }
            ColumnLayout { objectName: "YieldList"; Layout.fillWidth: true; spacing: 6 }
        }
    }
}
