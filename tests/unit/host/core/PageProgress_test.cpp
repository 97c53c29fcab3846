// The page progress: what a job reports reaches the sink set, spelt as the
// user sees it, and nothing reaches anyone without a sink.
#include "core/PageProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagehost {
namespace {

class PageProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        PageProgress::SetSink([this](const std::string& text) { seen.push_back(text); });
    }
    void TearDown() override { PageProgress::SetSink(nullptr); }

    std::vector<std::string> seen;
};

TEST_F(PageProgressTest, ReportsEachPageCountedFromOneAndNothingOutsideThePages) {
    static const struct {
        int index;
        int count;
        const char* shown;  // null: nothing reported
    } cases[] = {
        {0, 3, "rendering: page 1 of 3"},
        {2, 3, "rendering: page 3 of 3"},
        {0, 1, "rendering: page 1 of 1"},
        {3, 3, nullptr},
        {-1, 3, nullptr},
        {0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
        seen.clear();
        PageProgress::Report("rendering", c.index, c.count);
        if (c.shown) {
            EXPECT_EQ(seen, std::vector<std::string>{c.shown});
        } else {
            EXPECT_TRUE(seen.empty());
        }
    }
}

TEST_F(PageProgressTest, AnEmptySinkDropsTheReports) {
    PageProgress::SetSink(nullptr);
    PageProgress::Report("exporting the PDF", 0, 2);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace pagehost
