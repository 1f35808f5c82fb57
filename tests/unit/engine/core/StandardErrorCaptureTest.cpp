/*
 * Captures standard error through both stdio and the raw descriptor, then checks the lines
 * returned and that the descriptor is restored.
 */
#include "engine/core/StandardErrorCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

TEST(StandardErrorCapture, CatchesWhatIsWrittenAndPutsStandardErrorBack) {
  // A second descriptor for the original target, kept to compare inodes at the end.
  const int before = dup(STDERR_FILENO);
  engine::StandardErrorCapture capture;
  std::fprintf(stderr, "AL lib: (EE) no device\n");
  // No newline at the end: the unfinished line must be returned too.
  const char raw[] = "ALSA lib pcm.c: Unknown PCM default\npartial";
  ASSERT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
  const auto lines = capture.Finish();
  EXPECT_EQ(lines, (std::vector<std::string>{"AL lib: (EE) no device", "ALSA lib pcm.c: Unknown PCM default", "partial"}));
  EXPECT_TRUE(capture.Finish().empty()) << "finished once";
  // Standard error is the one it was: a write there lands on the same file.
  struct stat a {}, b {};
  ASSERT_EQ(fstat(STDERR_FILENO, &a), 0);
  ASSERT_EQ(fstat(before, &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
  close(before);
}

}  // namespace
