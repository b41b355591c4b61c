#include <gtest/gtest.h>

#include <windows.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/console_window.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

// A console of the test program's own, as Explorer gives a double-clicked program; the test's
// standard handles (ctest's pipes) stay as they were.
class OwnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) saved_.push_back(GetStdHandle(which));
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
  }
  void TearDown() override {
    FreeConsole();
    const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (std::size_t i = 0; i < saved_.size(); ++i) SetStdHandle(which[i], saved_[i]);
  }
  std::vector<HANDLE> saved_;
};

TEST_F(OwnConsole, IsOwnAndAKeyPressEndsTheWait) {
  EXPECT_TRUE(console_is_own());
  if (test::running_under_wine())
    GTEST_SKIP() << "Wine's console without a terminal takes no written key events (WriteConsoleInputW fails)";
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_INPUT_HANDLE, input);
  // Detached, so a wait that never ends fails the test instead of holding it.
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> waiting = ended->get_future();
  std::thread([ended] {
    wait_for_key();
    ended->set_value();
  }).detach();
  // A key released alone does not end the wait; the next key pressed does.
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  INPUT_RECORD keys[2] = {};
  for (INPUT_RECORD& key : keys) {
    key.EventType = KEY_EVENT;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.uChar.UnicodeChar = L'x';
  }
  keys[1].Event.KeyEvent.bKeyDown = TRUE;
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(input, &keys[0], 1, &written));
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  ASSERT_TRUE(WriteConsoleInputW(input, &keys[1], 1, &written));
  EXPECT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace mosaicor::platform
