#include "engine/services/ServiceOutbox.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/services/DeviceIdentity.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using Command = ServiceOutbox::Command;

TEST(ServiceOutboxTest, WhatWaitsSurvivesARestartInOrder) {
  kestrel::test::TempFolder data;
  const auto file = data / ServiceOutbox::kFileName;
  {
    ServiceOutbox outbox(file, 10);
    outbox.Load();
    outbox.Push(
        {{"XADD", "s", "*", "event", "a"}, {"XADD", "s", "*", "event", "b\nwith \"quotes\""}});
    outbox.Push({{"ZADD", "board", "GT", "5", "device"}});
    outbox.DropFront(1);  // "a" reached the server
  }
  ServiceOutbox again(file, 10);
  again.Load();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again.commands()[0].back(), "b\nwith \"quotes\"");
  EXPECT_EQ(again.commands()[1][0], "ZADD");
  EXPECT_TRUE(again.TakeMessages().empty());
}

TEST(ServiceOutboxTest, AFullOutboxDropsTheOldestAndSaysHowMany) {
  kestrel::test::TempFolder data;
  const auto file = data / ServiceOutbox::kFileName;
  {
    ServiceOutbox outbox(file, 3);
    for (int i = 0; i < 5; ++i) outbox.Push({{"SET", "k", std::to_string(i)}});
    ASSERT_EQ(outbox.size(), 3u);
    EXPECT_EQ(outbox.commands().front().back(), "2");
    const auto messages = outbox.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("2 oldest waiting command(s) dropped"), std::string::npos);
  }
  ServiceOutbox reloaded(file, 2);  // a smaller bound on the next run also holds
  reloaded.Load();
  ASSERT_EQ(reloaded.size(), 2u);
  EXPECT_EQ(reloaded.commands().front().back(), "3");
}

TEST(ServiceOutboxTest, DamagedLinesAndForeignFilesAreLeftOut) {
  kestrel::test::TempFolder data;
  const auto file = data / ServiceOutbox::kFileName;
  {
    std::ofstream out(file);
    out << "{\"format\":\"kestrel-run-outbox\",\"version\":1}\n"
        << "[\"SET\",\"k\",\"1\"]\n[\"SET\",\n[1,2]\n[]\n\"text\"\n[\"SET\",\"k\",\"2\"]\n";
  }
  ServiceOutbox outbox(file, 10);
  outbox.Load();
  ASSERT_EQ(outbox.size(), 2u);
  EXPECT_EQ(outbox.commands()[1].back(), "2");
  const auto messages = outbox.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("4 damaged line(s)"), std::string::npos) << messages[0];

  {
    std::ofstream out(file);
    out << "not an outbox\n[\"SET\",\"k\",\"1\"]\n";
  }
  ServiceOutbox foreign(file, 10);
  foreign.Load();
  EXPECT_EQ(foreign.size(), 0u);
  EXPECT_NE(foreign.TakeMessages().at(0).find("is not an outbox"), std::string::npos);
}

TEST(DeviceIdentityTest, TheIdIsKeptAndADamagedFileGetsANewOne) {
  kestrel::test::TempFolder data;
  const std::string id = DeviceIdentity::LoadOrCreate(data.path());
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(DeviceIdentity::LoadOrCreate(data.path()), id);
  EXPECT_NE(DeviceIdentity::LoadOrCreate({}), id) << "no data folder: an id for this run";

  std::ofstream(data / DeviceIdentity::kFileName) << "{\"format\":\"kestrel-run-services\","
                                                     "\"deviceId\":\"../../etc\"}";
  LogCapture log;
  const std::string fresh = DeviceIdentity::LoadOrCreate(data.path());
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, id);
  EXPECT_TRUE(log.Contains("is damaged; this device gets a new id"));
  EXPECT_EQ(DeviceIdentity::LoadOrCreate(data.path()), fresh);
}

}  // namespace
}  // namespace engine
