/*
 * Checks on Windows that a save replaces the old file and that an owner-only save leaves an access
 * list naming just the current user. The test installs the system's saving hooks, writes the same
 * file twice and reads the file's security data back through the Windows API.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include "core/common/atomic_file.h"
#include "platform/windows/file_saving.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

struct Access_List {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
  // `list` points into the memory of `descriptor`, so freeing the descriptor releases both and the
  // list must not be used afterwards.
  ~Access_List() {
    if (descriptor) LocalFree(descriptor);
  }
};

bool is_process_user(PSID sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  // The call fills in a TOKEN_USER followed by the SID it points to, so the buffer has to be
  // larger than the structure and stay alive for the comparison.
  unsigned char buffer[256];
  DWORD size = 0;
  const bool ok = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  return ok && EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, sid);
}

TEST(WindowsFileSaving, SecretsGetAnAccessListForTheOwnerAloneAndSavesReplaceTheOldFile) {
  use_system_file_saving();
  test::TempDir dir;
  const std::string path = (dir.path() / "ParGen.xml").string();
  ASSERT_TRUE(write_file_atomically(path, "old"));
  ASSERT_TRUE(write_file_atomically(path, "pass phrase", FileAccess::OwnerOnly));
  EXPECT_EQ(test::read_file(dir.path() / "ParGen.xml"), "pass phrase");
  // One entry in the folder means that no temporary file stayed behind after the two saves.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

  // The list is made and set without an error on every system (Wine included).
  EXPECT_FALSE(set_owner_only_access_list(dir.path() / "ParGen.xml"));

  Access_List acl;
  std::wstring name = (dir.path() / "ParGen.xml").wstring();
  ASSERT_EQ(GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  &acl.list, nullptr, &acl.descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  // A file without any access list is open to everyone, so a null list must fail here.
  ASSERT_NE(acl.list, nullptr);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(acl.descriptor, &control, &revision));
  if (test::running_under_wine() && (acl.list->AceCount != 1 || !(control & SE_DACL_PROTECTED)))
    GTEST_SKIP() << "Wine keeps no access list of a file: it shows one made of the Unix mode bits";
  EXPECT_TRUE(control & SE_DACL_PROTECTED) << "the folder's entries must not be inherited";
  ASSERT_EQ(acl.list->AceCount, 1);
  void* ace = nullptr;
  ASSERT_TRUE(GetAce(acl.list, 0, &ace));
  auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  // SidStart is the first part of a SID stored inside the entry itself, so its address serves as
  // the SID pointer.
  EXPECT_TRUE(is_process_user(reinterpret_cast<PSID>(&allowed->SidStart)));

  // The hooks outlive this test, so the standard ones are put back for the tests that follow.
  set_file_saving(standard_file_saving());
}

}  // namespace
}  // namespace mosaicor::platform
