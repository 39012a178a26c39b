/*
 * Checks which files the bounded reader accepts and which reason it gives for each refusal. Reads
 * that should succeed are compared with the text written; those that should fail go through one
 * helper that turns the exception into its reason. The second test adds a package held in memory
 * and shows that it is asked only for paths the file system does not have.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/core/BoundedFile.h"
#include "support/MemoryPackage.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

using Reason = BoundedFileError::Reason;

// Gives the reason a read was refused. If the read succeeds, the test is marked as failed and
// Unreadable is returned, a reason no caller here expects, so the caller's comparison fails too.
Reason RefusalOf(const std::string& file, std::size_t cap = BoundedFile::kDataFileBytes) {
  try {
    BoundedFile::Read(file, cap);
  } catch (const BoundedFileError& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << "the message names the file: " << e.what();
    return e.reason();
  }
  ADD_FAILURE() << file << " was read";
  return Reason::Unreadable;
}

TEST(BoundedFileTest, ReadsOnlyRegularFilesWithinTheCap) {
  const std::string dir = testing::FreshTempDir("bounded");
  const std::string fifo = dir + "/pipe";
  // Opening a pipe for reading normally blocks until a writer comes, so a reader that opened it
  // without checking its kind would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string file = dir + "/scene.json";
  std::ofstream(file) << "{\"version\": 1}";

  EXPECT_EQ(BoundedFile::Read(file), "{\"version\": 1}");
  // The text is 14 bytes long, so a cap of 14 still admits it and 13 is one too few.
  EXPECT_EQ(BoundedFile::Read(file, 14), "{\"version\": 1}") << "a file exactly at the cap is whole";
  EXPECT_EQ(RefusalOf(file, 13), Reason::TooLarge);
  EXPECT_EQ(RefusalOf(fifo), Reason::NotRegular) << "a pipe with no writer is refused, not waited on";
  EXPECT_EQ(RefusalOf("/dev/zero"), Reason::NotRegular) << "an endless device is refused, not read into memory";
  EXPECT_EQ(RefusalOf(dir), Reason::NotRegular);
  EXPECT_EQ(RefusalOf(dir + "/missing.json"), Reason::Missing);
}

// A phone reads the files its app package holds; what the file system has is still checked there first.
TEST(BoundedFileTest, WhatTheFileSystemLacksIsReadFromThePackageHeldToTheSameCap) {
  const std::string dir = testing::FreshTempDir("bounded-package");
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir + "/big.json";
  std::ofstream(big) << std::string(64, 'x');
  // The pipe and the big file are in the package too, with short contents that would pass. Reading
  // either from the package would therefore succeed and show up as a failure in RefusalOf.
  auto package = testing::MemoryPackage::InstallFor({{"assets/scenes/Title.json", "{\"version\": 1}"},
                                                     {fifo, "a pipe's stand-in"},
                                                     {big, "{}"},
                                                     {"assets/huge.json", std::string(64, 'x')}});

  EXPECT_EQ(BoundedFile::Read("assets/scenes/Title.json"), "{\"version\": 1}");
  EXPECT_TRUE(BoundedFile::Exists("assets/scenes/Title.json"));
  EXPECT_EQ(RefusalOf(fifo), Reason::NotRegular) << "a pipe on the file system is refused, not taken from the package";
  EXPECT_FALSE(BoundedFile::Exists(fifo));
  EXPECT_EQ(RefusalOf(big, 63), Reason::TooLarge) << "a file on the file system is read from there";
  EXPECT_EQ(RefusalOf("assets/huge.json", 63), Reason::TooLarge);
  EXPECT_EQ(RefusalOf("assets/absent.json"), Reason::Missing);
  EXPECT_FALSE(BoundedFile::Exists("assets/absent.json"));
  EXPECT_FALSE(BoundedFile::Exists(dir)) << "a folder is no data file";
}

}  // namespace
}  // namespace cakery
