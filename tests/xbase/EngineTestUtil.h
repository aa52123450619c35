// Small helpers shared by the table engine tests.
#pragma once

#include <gtest/gtest.h>

#include "base/Status.h"

#define ZEV_ASSERT_OK(expr)                                                           \
  do {                                                                                \
    auto&& zev_s_ = (expr);                                                           \
    ASSERT_TRUE(zev_s_.isOk()) << #expr << ": " << ::zev::detail::statusOf(zev_s_).message(); \
  } while (0)

#define ZEV_EXPECT_OK(expr)                                                           \
  do {                                                                                \
    auto&& zev_s_ = (expr);                                                           \
    EXPECT_TRUE(zev_s_.isOk()) << #expr << ": " << ::zev::detail::statusOf(zev_s_).message(); \
  } while (0)
