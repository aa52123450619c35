// Checks that a call succeeded, for a Status as well as a Result<T>: on
// failure the test reports the call and its message.
//
//   ZEV_ASSERT_OK(area.goTop());                 // stops the test
//   ZEV_EXPECT_OK(env.createTable(file, defs));  // goes on
#pragma once

#include <gtest/gtest.h>

#include "base/Status.h"

#define ZEV_ASSERT_OK(expr) ZEV_STATUS_CHECK_(ASSERT_TRUE, #expr, expr)
#define ZEV_EXPECT_OK(expr) ZEV_STATUS_CHECK_(EXPECT_TRUE, #expr, expr)

// The check itself (a gtest boolean assertion) and the call's text.
#define ZEV_STATUS_CHECK_(check, text, expr)                                           \
  do {                                                                                 \
    auto&& zev_s_ = (expr);                                                            \
    check(zev_s_.isOk()) << text << ": " << ::zev::detail::statusOf(zev_s_).message(); \
  } while (0)
