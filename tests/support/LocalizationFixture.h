#pragma once
// A fresh localization with the log cleared, and a sheet loader that fails the test on any fault.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Localization.h"

namespace engine::testsupport {

class LocalizationFixture : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }

    void Load(const std::string& csv, const std::string& source = "sheet.csv") {
        std::string error;
        ASSERT_TRUE(loc.LoadSheetText(csv, source, &error)) << error;
        EXPECT_EQ(error, "");
    }

    Localization loc;
};

}  // namespace engine::testsupport
