// The two line editors of the configuration form: one line of text, one bounded integer.
// Each edits the field that begins at the console cursor, in the current text attribute,
// reads keys until a key leaves the field, and tells through an exit code which key it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace cfg {

// Exit codes of both editors.
constexpr uint8_t kNextField = 0;
constexpr uint8_t kPreviousField = 1;
constexpr uint8_t kFirstField = 3;
constexpr uint8_t kLastField = 4;
constexpr uint8_t kAcceptForm = 6;  // F10
constexpr uint8_t kQuitForm = 27;   // Esc in a text field
// Not a key: piped input has run out. The form ends at once and writes nothing more.
constexpr uint8_t kInputEnded = 255;

// Key codes the editors act on; extended keys arrive as 0 and then their scan code.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
using con::kScanDel;
using con::kScanDown;
using con::kScanEnd;
using con::kScanF10;
using con::kScanHome;
using con::kScanIns;
using con::kScanLeft;
using con::kScanPgDn;
using con::kScanPgUp;
using con::kScanRight;
using con::kScanUp;

// The light shade that marks the free part of a field.
constexpr char kShade = static_cast<char>(0xB0);

// Edits `value` (cut to maxLen, 1 to 255) in the field at the cursor and returns the new
// text. Leaving by a key removes trailing blanks; leaving by filling the field keeps them;
// Esc returns "" with kQuitForm, the end of piped input "" with kInputEnded.
std::string EditText(std::string_view value, int maxLen, uint8_t& exitCode);

// Writes `prompt` at the cursor, then edits an integer from `min` to `max` (0 to 32767)
// in the field after it. Esc puts `value` back and moves on (exit code kNextField); the
// end of piped input returns `value` with kInputEnded and draws nothing.
int16_t EditNumber(std::string_view prompt, int16_t value, int min, int max, uint8_t& exitCode);

// Reads one key as the editors see it: a byte 1 to 255, or 256 + scan code for an
// extended key, or con::kEndOfInput.
constexpr int kExtended = 256;
int ReadEditorKey();

// The exit code of a key that leaves a field of either editor (F10, Up, Down, PgUp, PgDn,
// Tab, Enter), or -1 for any other key.
int LeavingCode(int key);

}  // namespace cfg
