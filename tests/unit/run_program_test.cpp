// How a run's end becomes the exit status: stops, run-time errors, refused resources, lost files.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <system_error>

#include "Model/run_stop.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

TEST(RunProgram, StatusAndErrorLine) {
  struct Case {
    const char* what;
    std::function<void(Console&)> body;
    int status;
    std::string stderr_text;
  };
  const auto lose_a_file = [](Console& con) { ++con.failed_outputs; };
  const Case cases[] = {
      {"normal end", [](Console&) {}, kExitNormal, ""},
      {"a stop the user chose", [](Console&) { throw ProgramStop{kExitNormal}; }, kExitNormal, ""},
      {"an error stop", [](Console&) { throw ProgramStop{kExitError}; }, kExitError, ""},
      {"normal end after a lost file", lose_a_file, kExitError, ""},
      {"user's stop after a lost file",
       [&](Console& con) {
         lose_a_file(con);
         throw ProgramStop{kExitNormal};
       },
       kExitError, ""},
      {"run-time error after a lost file",
       [&](Console& con) {
         lose_a_file(con);
         throw RunTimeError("end of input while waiting for a reply");
       },
       kExitRunTime, "** Run-time error: end of input while waiting for a reply\n"},
      {"memory refused", [](Console&) { throw std::bad_alloc(); }, kExitRunTime,
       "** Run-time error: out of memory\n"},
      {"thread refused",
       [](Console&) {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                 "cannot start a thread");
       },
       kExitRunTime,
       "** Run-time error: cannot start a thread: " +
           std::make_error_code(std::errc::resource_unavailable_try_again).message() + "\n"},
  };
  for (const Case& c : cases) {
    ScriptedConsole con;
    testing::internal::CaptureStderr();
    const int status = run_program(con, [&] { c.body(con); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderr_text) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
  }
}

}  // namespace
}  // namespace kz
