// The test frameworks every test program includes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
