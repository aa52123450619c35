// What the table engine tests share: the checks that a call succeeded.
#pragma once

#include <gtest/gtest.h>

#include "base/Status.h"
#include "support/StatusAssert.h"
