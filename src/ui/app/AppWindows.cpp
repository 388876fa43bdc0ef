#include "ui/app/AppWindows.h"

#include "ui/app/MainUnit.h"
#include "ui/display/DisplayWindows.h"
#include "ui/entry/EntryWindows.h"
#include "ui/haul/HaulWindows.h"
#include "ui/output/PrintWindows.h"
#include "ui/output/ResultWindows.h"
#include "ui/view3d/Site3DUnit.h"
#include "ui/survey/SurveyWindows.h"
#include "ui/survey/TinVolumeWindows.h"

namespace kavelto::ui {

void InstallWindows(TMainForm& form) {
    // In this order, each given form.InputData() and plugged into its command:
    //   base settings, volume summary, volume detail, report selection, change-rate
    //   adjustment, haul calculation, route selector, distance table, haul table, distance
    //   classes, haul line colours, DXF export, CSV import.
    // The plan view comes through form.SetPlanViewFactory, the background image through
    // form.SetRasterLoader. The progress windows belong to the main window itself.
    InstallEntryWindows(form);
    InstallResultWindows(form); // volume summary, volume detail, change-rate adjustment
    InstallPrintWindows(form);  // report selection
    InstallHaulWindows(form); // haul calculation, route selector, distance and haul tables, classes
    InstallDisplayWindows(form); // plan view, background image, haul line colours
    InstallSurveyWindows(form);  // survey data import
    InstallTinVolumeWindow(form); // TIN法による土量比較 and its difference map
    InstallSite3DWindow(form);   // 3次元表示, last in the データ操作 menu
}

} // namespace kavelto::ui
