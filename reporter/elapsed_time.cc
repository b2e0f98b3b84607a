#include "reporter/elapsed_time.h"

#include "console/console.h"

namespace reporter {

namespace {
constexpr int32_t kSecondsPerDay = 86400;
}

std::string ElapsedTimeText(int32_t startTime, int32_t endTime) {
  int32_t elapsed = endTime - startTime;
  if (elapsed < 0) elapsed += kSecondsPerDay;
  const int32_t hours = elapsed / 3600;
  const int32_t rest = elapsed % 3600;
  const std::string minutes = std::to_string(rest / 60);
  const std::string seconds = std::to_string(rest % 60);
  std::string text = "Time elapsed: ";
  // The one-hour row really has no blank before the minutes and ", Minutes, " after them.
  if (hours >= 2) {
    text += std::to_string(hours) + " Hours, " + minutes + " Minutes, ";
  } else if (hours == 1) {
    text += "1 Hour," + minutes + ", Minutes, ";
  } else if (rest / 60 >= 2) {
    text += minutes + " Minutes, ";
  } else if (rest / 60 == 1) {
    text += "1 Minute ";
  }
  return text + seconds + " Seconds.";
}

void ShowElapsedTime(int32_t startTime, int32_t endTime) {
  con::Write(ElapsedTimeText(startTime, endTime));
}

}  // namespace reporter
