// KORVACFG: the configuration form for korvanex.cfg. One state record, owned by main,
// and the operations of one run in the order main calls them.
#pragma once

#include <cstdint>
#include <string>

#include "shared/config_record.h"

namespace cfg {

// The edit copies of the form's fields; the identity texts are edited in the order
// name, board, city, net address, which is not the order of the record.
struct FormFields {
  std::string OperatorName;
  std::string BoardName;
  std::string CityAndState;
  std::string NetAddress;
  int16_t Month = 0;
  int16_t Day = 0;
  int16_t Year = 0;
  std::string MessageBasePath;
  std::string DataPath;
  std::string AreaListPath;
  std::string AreaReportPath;
  std::string SummaryPath;

  bool operator==(const FormFields&) const = default;
};

constexpr int kFieldCount = 12;

struct ConfigProgram {
  shared::ConfigRecord Record;  // as read from the file, or as created
  FormFields Edit;              // what the form holds now
  FormFields Original;          // the values read, and the starting date
  int FieldIndex = 1;           // 1 to FieldCount
  int FieldCount = kFieldCount;
  bool Changed = false;
  uint8_t ExitCode = 0;      // of the last field editor
  uint8_t StartAttr = 0x07;  // the console's attribute as found
  char CreateAnswer = 'n';
  char SaveAnswer = 'n';
  std::string Farewell = " Have a good 'un ";
};

// Keeps the start attribute, fills the screen and draws the status header.
void StartScreen(ConfigProgram& program);

// Reads korvanex.cfg, offering to create it when it is missing or too short. False when
// the operator declined: nothing was written and the form is not shown.
bool LoadOrCreateConfig(ConfigProgram& program);

// Puts the version stamp into the record and fills the edit copies from it.
void PrepareForm(ConfigProgram& program);

enum class FormEnd { Accepted, Quit };

// Shows the form and runs the field editors until F10 (Accepted), or Esc in a text
// field or the end of piped input (Quit); the form window is closed either way.
FormEnd RunForm(ConfigProgram& program);
// Its two steps, for tests that look at the form before it is closed: the window with
// its fixed texts, and the field loop.
void OpenForm(ConfigProgram& program);
FormEnd EditFields(ConfigProgram& program);

// After F10: asks whether to save when anything changed, and writes the record on "Y".
void SaveIfChanged(ConfigProgram& program);

// The closing window and the farewell text; puts back the start attribute.
void ShowClosingWindow(ConfigProgram& program);

// Gives the terminal back; the program's exit code (0).
int EndProgram();

}  // namespace cfg
