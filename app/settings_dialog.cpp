/*
 * Runs the F7 settings dialog. The item table lays out the fields, PresetItems fills them from the
 * current settings, and on acceptance ReadBackItems copies the answers back. The settings are then
 * handed to the store, saved to kalvex.cfg, discarded, loaded again and taken back into the state.
 * Because of this reload, state.settings ends up holding what the file holds, not what was typed.
 * Cancel leaves the settings untouched.
 */
#include "app/settings_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/main_screen.h"
#include "app/settings_file.h"
#include "platform/dialog/dialog.h"
#include "settings/settings_store.h"

namespace {

// The data file's and the dimension's fields take at most this many
// characters; their texts are read back with the closing NUL.
constexpr int FieldLimit = 20;
// Sized for a field of FieldLimit characters plus the closing NUL.
constexpr int FieldTextSize = FieldLimit + 1;

// Only the last two keys carry labels while the dialog is open.
const char* const DialogKeyLabels[10] = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, "Cancel", "OK"};

// Rows must stay in the order of the ConfigItem enum, because PresetItems and ReadBackItems
// address items by those enum values.
const DialogItem ConfigItems[] = {
    {DialogItemKind::EditField, "# of measurements in series ", 11, 8, 340, 14, 4, nullptr,
     nullptr, 0},
    {DialogItemKind::EditField, "delay ", 231, 26, 138, 14, 6, nullptr, nullptr, 0},
    {DialogItemKind::EditField, "data file ", 191, 44, 270, 14, FieldLimit, nullptr, nullptr, 0},
    {DialogItemKind::OptionList, "dimension ", 191, 62, 150, 14, FieldLimit, "\xF8" "C|K|\xF8" "F",
     "\xF8" "C", 0},
    {DialogItemKind::CheckBox, " execute gnuplot ? ", 191, 81, 15, 15, 0, nullptr, nullptr, 1},
    {DialogItemKind::CheckBox, " calibration mode", 191, 101, 15, 15, 0, nullptr, nullptr, 0},
    {DialogItemKind::Button, "OK", 201, 122, 40, 25, 0, nullptr, nullptr, 0},
    {DialogItemKind::Button, "Cancel", 271, 122, 80, 25, 0, nullptr, nullptr, 0},
};

// Same order as Dimension 1 to 3, so Dimension n is shown as DimensionTexts[n - 1].
const char* const DimensionTexts[3] = {"\xF8" "C", "K", "\xF8" "F"};

// A setting outside its known range is not preset, so that item keeps the default from
// ConfigItems.
void PresetItems(Dialog& dialog, const SettingsValues& settings) {
  DialogSetValue(dialog, NumberItem, settings.NumberText);
  DialogSetValue(dialog, DelayItem, settings.DelayText);
  DialogSetValue(dialog, FileItem, settings.Filename ? settings.Filename : "");
  if (settings.Dimension >= 1 && settings.Dimension <= 3)
    DialogSetValue(dialog, DimensionItem, DimensionTexts[settings.Dimension - 1]);
  if (settings.ExecuteGnuplot == 0 || settings.ExecuteGnuplot == 1)
    DialogSetCheck(dialog, GnuplotItem, settings.ExecuteGnuplot);
  if (settings.ShowTime == 0 || settings.ShowTime == 1)
    DialogSetCheck(dialog, ShowTimeItem, settings.ShowTime);
}

// Reads the items back into the settings, and the file name into its buffer.
void ReadBackItems(const Dialog& dialog, SettingsValues& settings, char fileName[FieldTextSize]) {
  // Each text is rewritten from the number the dialog parsed, so the saved text and the value
  // always agree.
  settings.Number = DialogGetNumber(dialog, NumberItem);
  std::snprintf(settings.NumberText, sizeof settings.NumberText, "%d", settings.Number);
  settings.Delay = DialogGetNumber(dialog, DelayItem);
  std::snprintf(settings.DelayText, sizeof settings.DelayText, "%d", settings.Delay);
  DialogGetText(dialog, FileItem, fileName, FieldTextSize);
  char dimension[FieldTextSize];
  DialogGetText(dialog, DimensionItem, dimension, sizeof dimension);
  // A text that matches no entry leaves Dimension as it was.
  for (int16_t unit = 1; unit <= 3; ++unit)
    if (std::strcmp(dimension, DimensionTexts[unit - 1]) == 0) settings.Dimension = unit;
  settings.ExecuteGnuplot = static_cast<int16_t>(DialogGetCheck(dialog, GnuplotItem));
  settings.ShowTime = static_cast<int16_t>(DialogGetCheck(dialog, ShowTimeItem));
}

}  // namespace

// The 8 is the number of rows in ConfigItems.
const DialogDescription ConfigDialog = {ConfigItems, 8, 538, 170, PopupWindowFlags, DelayItem};

void RunSettingsDialog(AppState& state) {
  ShowKeyBar(DialogKeyLabels);
  Dialog dialog;
  DialogCreate(dialog, ConfigDialog);
  DialogShow(dialog, 45, 10, "Config");
  PresetItems(dialog, state.settings);

  // Only the OK button or an accepted dialog take the values; any other result leaves the state as
  // it was.
  int result = DialogRun(dialog);
  bool saveFailed = false;
  if (result == OkButton || result == DialogAccepted) {
    char fileName[FieldTextSize];
    ReadBackItems(dialog, state.settings, fileName);
    // The file name is the dialog's buffer until the store has it again.
    state.settings.Filename = fileName;
    // Order matters here. The store must hold the edited values before the save. After the discard
    // and reload, TakeSettings points the state at strings owned by the store, not at the local
    // fileName.
    SetDialogSettings(state.settings);
    saveFailed = Failed(SettingsSave(SettingsFileName));
    SettingsDiscard();
    LoadSettingsFile();
    TakeSettings(state.settings);
  }

  // The dialog is closed before the main key bar comes back, so the main labels are not
  // overwritten.
  DialogClose(dialog);
  ShowMainKeyBar();
  // The reload shows the file as it is on disk: say so, so nobody believes
  // the changes were kept.
  if (saveFailed) ShowStatus("settings not saved");
}
