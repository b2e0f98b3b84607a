// The elapsed-time line at the end of a run.
#pragma once

#include <cstdint>
#include <string>

namespace reporter {

// "Time elapsed: ..." for two readings of the seconds of the day. A run that passed
// midnight reads a smaller end than start; a day's seconds are added to the difference.
std::string ElapsedTimeText(int32_t startTime, int32_t endTime);
// Writes that text at the cursor, without ending the line.
void ShowElapsedTime(int32_t startTime, int32_t endTime);

}  // namespace reporter
