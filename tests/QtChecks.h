/*
 * Redefines four QtTest check macros so that each reports through GoogleTest and then leaves the
 * function it stands in. Macros expand where they are used, so any QTest macro built on these
 * names and used after this header gets the versions here. Like GoogleTest's ASSERT_*, each
 * returns with no value, so it can only be used in a function returning void, such as a TEST body.
 * The do/while(false) wrapper makes each one a single statement, so it also works as the body of
 * an if with no braces.
 */
#pragma once
// QtTest's checks, the waiting ones (QTRY_*) among them, report a failure to QtTest's own log and
// return, which GoogleTest never sees: a wait that timed out would pass. Included in place of
// <QTest>, these make each such check a GoogleTest failure that ends the test as QtTest's does.
#include <QTest>

#include <gtest/gtest.h>

#undef QVERIFY
// The statement is converted to bool explicitly, so a type with only an explicit operator bool
// works here. The failure text is the statement's own source, turned into a string by #.
#define QVERIFY(statement)                                                                                             \
    do {                                                                                                               \
        if (!static_cast<bool>(statement)) {                                                                           \
            ADD_FAILURE() << "Not true: " #statement;                                                                  \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

#undef QVERIFY2
// The description is streamed after the stringised statement, so it may be any value GoogleTest's
// message stream accepts. It is evaluated only when the check fails.
#define QVERIFY2(statement, description)                                                                               \
    do {                                                                                                               \
        if (!static_cast<bool>(statement)) {                                                                           \
            ADD_FAILURE() << "Not true: " #statement " (" << (description) << ")";                                     \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

#undef QCOMPARE
// The values are first compared with ==. Only on a mismatch does EXPECT_EQ evaluate both
// expressions again, to print their values, so an expression with side effects runs twice when the
// values differ.
#define QCOMPARE(actual, expected)                                                                                     \
    do {                                                                                                               \
        if (!((actual) == (expected))) {                                                                               \
            EXPECT_EQ(actual, expected);                                                                               \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

#undef QFAIL
// Fails unconditionally: the message may be anything the GoogleTest stream prints, and the
// function then returns.
#define QFAIL(message)                                                                                                 \
    do {                                                                                                               \
        ADD_FAILURE() << (message);                                                                                    \
        return;                                                                                                        \
    } while (false)
