// The waits of the widget tests fail a GoogleTest test (Qt's own forms only return outside
// a QTest run, and a hidden failure passes).
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/gui/qt_wait.h"

namespace {

TEST(QtWaitTest, AWaitThatNeverHoldsFailsTheTestAndPrintsBothValues) {
  EXPECT_FATAL_FAILURE(QTRY_COMPARE_WITH_TIMEOUT(QString("found"), QString("wanted"), 50), "\"wanted\"");
  EXPECT_FATAL_FAILURE(QTRY_COMPARE_WITH_TIMEOUT(QString("found"), QString("wanted"), 50), "\"found\"");
  EXPECT_FATAL_FAILURE(QTRY_VERIFY_WITH_TIMEOUT(1 + 1 == 3, 50), "1 + 1 == 3 still false after 50 ms");
  EXPECT_FATAL_FAILURE(QCOMPARE(QSize(1, 2), QSize(3, 4)), "3x4");
  EXPECT_FATAL_FAILURE(QVERIFY(1 > 2), "1 > 2");
}

TEST(QtWaitTest, AWaitRunsTheEventsUntilItsConditionHolds) {
  int value = 0;
  QTimer::singleShot(20, [&] { value = 7; });
  QTRY_COMPARE_WITH_TIMEOUT(value, 7, 5000);
  bool done = false;
  QTimer::singleShot(20, [&] { done = true; });
  QTRY_VERIFY(done);
}

}  // namespace
