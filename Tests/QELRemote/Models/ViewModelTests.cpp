#include <gmock/gmock.h>

#include <QAbstractItemModelTester>

#include "QELRemote/Models/ViewModel.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using enum TransferProgress::Direction;

struct Model : ViewModel {
  explicit Model(const ViewModelTimes& times = {}) : ViewModel(times) {}
  void sendFiles(const QList<QUrl>&) override {}
};

TEST(Toast, ASecondOneGetsItsFullTime) {
  Model model({.toast = 200ms});
  model.showToast("一");
  runFor(100ms);
  const Instant shown = Clock::now();
  model.showToast("二");
  EXPECT_EQ(model.toast(), "二");
  ASSERT_TRUE(waitUntil([&] { return model.toast().isEmpty(); }));
  EXPECT_GE(Clock::now() - shown, 200ms);
}

TEST(LogList, KeepsTheLast200Lines) {
  LogList log;
  const QAbstractItemModelTester consistency(&log, QAbstractItemModelTester::FailureReportingMode::Fatal);
  for (int number = 1; number <= 202; ++number) log.append(QString::number(number));
  EXPECT_EQ(log.count(), 200);
  EXPECT_TRUE(log.text().startsWith("3\n4\n"));
  EXPECT_TRUE(log.text().endsWith("\n202"));
}

TEST(TransferList, KeepsARowPerNumberAndDirectionUntilSoonAfterItEnds) {
  TransferList list(20ms);
  const QAbstractItemModelTester consistency(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  list.upsert({.id = 1, .direction = sending});
  list.upsert({.id = 1, .fraction = 0.999, .direction = receiving});
  list.upsert({.id = 2, .direction = sending, .failed = true});
  list.upsert({.id = 1, .direction = sending, .finished = true});
  ASSERT_EQ(list.count(), 3);
  EXPECT_TRUE(list.at(0).finished);

  ASSERT_TRUE(waitUntil([&] { return list.count() == 1; }));
  EXPECT_EQ(list.index(0).data(list.roleNames().key("percent")), 99);
}

TEST(TransferList, ARunningTransferSurvivesTheRemovalOfAnEndedOneWithItsNumber) {
  TransferList list(10ms);
  list.upsert({.id = 1, .fileName = "old", .failed = true});
  list.upsert({.id = 1, .fileName = "new"});
  runFor(100ms);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.at(0).fileName, "new");
}

}  // namespace
}  // namespace qel::test
