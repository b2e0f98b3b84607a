// korvanex --check: the setup looked over before the first night, without changing
// anything. One line per finding on standard output, "ok: ..." or "problem: ...
// -- what mends it", in the words a run's stop would use; exit code 0 only when every
// line is ok.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reporter {

struct Finding {
  bool Ok = false;
  std::string Text;  // without "ok: " or "problem: "
};

// korvanex.cfg, every folder it names, the message base and the area list opened for
// reading, the working, data and report folders tried for writing (never written), the
// run lock and a cut-short commit, and the scan pointer against the base.
std::vector<Finding> CheckSetup();
// "ok: ..." or "problem: ...", control bytes shown as '?'.
std::string FindingLine(const Finding& finding);
// With --check among the arguments: writes the findings and ends the program, 0 when
// every one is ok, else 1. Returns otherwise.
void AnswerCheck(int argc, char** argv);

}  // namespace reporter
