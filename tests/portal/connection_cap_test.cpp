// Which connection gives way to a newcomer at the server's bound.
#include "portal/server/connection_cap.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qc::portal {
namespace {

struct Row {
  const char* rule;
  // The states of connections 1 and 2, marked in this order; the bound is two.
  std::vector<std::pair<ConnectionCap::Id, ConnectionState>> marks;
  std::optional<ConnectionCap::Id> givesWay;  // nullopt: no one, and the newcomer is refused
};

TEST(ConnectionCap, TheLongestIdleGivesWayThenTheSlowestNeverOneBeingAnswered) {
  const Row rows[] = {
      {"an idle one before one still reading its head",
       {{2, ConnectionState::ReadingHead}, {1, ConnectionState::Idle}},
       1},
      {"of two idle ones, the one idle longer",
       {{2, ConnectionState::Idle}, {1, ConnectionState::Idle}},
       2},
      {"of two reading, the one that began first",
       {{1, ConnectionState::ReadingHead}, {2, ConnectionState::ReadingHead}},
       1},
      {"one being answered never",
       {{1, ConnectionState::Answering}, {2, ConnectionState::ReadingHead}},
       2},
      {"all being answered: the newcomer is refused",
       {{1, ConnectionState::Answering}, {2, ConnectionState::Answering}},
       std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    ConnectionCap cap(2);
    std::vector<ConnectionCap::Id> closed;
    for (ConnectionCap::Id id : {1, 2})
      ASSERT_TRUE(cap.Admit(id, [&closed, id] { closed.push_back(id); }).admitted);
    for (const auto& [id, state] : row.marks)
      cap.Mark(id, state);
    ConnectionCap::Admission newcomer = cap.Admit(3, [] {});
    EXPECT_EQ(newcomer.admitted, row.givesWay.has_value());
    if (newcomer.closeGivingWay)
      newcomer.closeGivingWay();
    EXPECT_EQ(closed, row.givesWay ? std::vector{*row.givesWay} : std::vector<ConnectionCap::Id>{});
    EXPECT_EQ(cap.Count(), 2u);
  }
}

TEST(ConnectionCap, OneGivingWayIsNotChosenTwice) {
  ConnectionCap cap(1);
  int closed = 0;
  ASSERT_TRUE(cap.Admit(1, [&] { ++closed; }).admitted);
  cap.Admit(2, [] {}).closeGivingWay();
  cap.Mark(2, ConnectionState::Answering);
  // Connection 1 has not ended yet; the next newcomer finds only 2, which is busy.
  EXPECT_FALSE(cap.Admit(3, [] {}).admitted);
  cap.Remove(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(cap.Count(), 1u);
}

}  // namespace
}  // namespace qc::portal
