#pragma once
// Qt's QTRY_/QCOMPARE/QVERIFY macros report to a QTest run (QTest::qExec); the widget tests
// run under GoogleTest, where Qt's forms record a failure nowhere and only return from the
// test body. The same names here wait with QTest::qWaitFor and then end the test with a
// GoogleTest failure that prints both values. Include after <QTest> (this header does it).
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>
#include <ostream>

#include <gtest/gtest.h>

// How GoogleTest prints the Qt values the widget tests compare (found by argument lookup).
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << 'x' << size.height(); }
inline void PrintTo(const QPoint& point, std::ostream* out) { *out << '(' << point.x() << ", " << point.y() << ')'; }
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.width() << 'x' << rect.height() << " at (" << rect.x() << ", " << rect.y() << ')';
}

#undef QTRY_COMPARE
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QCOMPARE
#undef QVERIFY

// Waits up to `timeout` ms for `expr` to equal `expected`, then asserts it (a fatal failure
// stops the test body, as Qt's return did).
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                    \
  do {                                                                        \
    (void)QTest::qWaitFor([&] { return (expr) == (expected); }, (timeout));   \
    ASSERT_EQ(expr, expected) << "still unequal after " << (timeout) << " ms"; \
  } while (false)
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                 \
  do {                                                                          \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(expr); }, (timeout))) \
        << #expr " still false after " << (timeout) << " ms";                   \
  } while (false)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 5000)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#define QCOMPARE(actual, expected) ASSERT_EQ(actual, expected)
#define QVERIFY(expr) ASSERT_TRUE(expr) << #expr
