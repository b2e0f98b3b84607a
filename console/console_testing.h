// The console as the tests drive it: started with scripted keys and no terminal touched,
// the bytes a backend would have sent kept for the test, and the screen model read back.
// Beside console.h rather than in it: no program includes this file, only the tests,
// their support libraries and the fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/console.h"

namespace con {

// The in-memory backend: nothing is sent anywhere; keys come from `keys` (bytes decoded
// like terminal input, e.g. "\x1b[A" is Up), then kEndOfInput.
void StartMemory(std::string_view keys = {});
// The plain or terminal backend with what it would send kept in a buffer instead of
// standard output, and keys from `keys` as with StartMemory. No terminal is touched.
void StartCapture(BackendKind kind, std::string_view keys = {}, DisplayLook look = {});
// What the captured backend has sent since the last call.
std::string TakeCapturedOutput();
// More keys behind the script of StartMemory or StartCapture.
void FeedKeys(std::string_view keys);

// ---- the model ------------------------------------------------------------------------

Cell CellAt(int column, int row);  // whole-screen position
std::string RowText(int row);      // the 80 characters of a row
std::string ScreenText();          // 25 rows joined by '\n'
CursorShape CurrentCursorShape();
// 25 rows of 80 attributes, each as two hex digits, rows joined by '\n'.
std::string AttrMap();

}  // namespace con
